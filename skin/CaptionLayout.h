#pragma once

// Where a control's caption goes in the composed picture: the font it is drawn in and its lines,
// each with the box it fills. Drawing uses it, and so can anything that must know whether a
// caption fits its control.

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "skin/controls/ControlKind.h"

class QPaintDevice;

namespace vantrel {

struct SkinControl;

struct CaptionLine {
    QString Text;  // what is drawn on the line
    QRectF Box;    // its advance and height, where it is drawn
};

struct CaptionLayout {
    QFont Font;
    QRectF Area;  // the rectangle the caption belongs in, less its insets
    std::vector<CaptionLine> Lines;
    bool Fits = true;  // every line inside Area
    QRectF Bounds() const;
};

// The caption of control set in face (its family; size and weight come from the control) for
// drawing on device.
CaptionLayout LayOutCaption(const SkinControl& control, const QFont& face,
                            const QPaintDevice* device);
CaptionLayout LayOutCaption(const SkinControl& control, const CaptionPlacement& placement,
                            const QFont& face, const QPaintDevice* device);

}  // namespace vantrel
