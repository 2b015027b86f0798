#pragma once

// The mouse, in model units: x = 0 on the centre line, y from 0 (front tip) to kShellLength
// (rear). The shell is symmetric; the side buttons sit on the left flank. Every picture of the
// mouse (the buttons page, the tray icon, the welcome page) is drawn from this one model.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include "tools/skingen/SkinArt.h"

namespace vantrel::skingen {

constexpr double kShellLength = 160.0;
constexpr double kShellHalfWidth = 50.0;
constexpr QPointF kShellCentre(0.0, kShellLength / 2.0);

constexpr double kButtonSplit = 0.9;         // half the gap between the two main buttons
constexpr double kButtonRearFlank = 68.0;    // the main buttons end further back at the flanks
constexpr double kButtonRearControl = 48.0;  // than on the centre line
constexpr double kButtonRearCentre = (kButtonRearFlank + kButtonRearControl) / 2.0;
constexpr double kPartGap = 1.1;  // groove around the channel and between parts
constexpr QRectF kChannel(-8.5, 10.0, 17.0, 46.0);
constexpr double kChannelRadius = 7.0;
constexpr QRectF kWheel(-5.0, 13.5, 10.0, 26.0);
constexpr double kWheelRadius = 3.5;
constexpr QRectF kCpi(-3.6, 43.5, 7.2, 8.5);
constexpr double kCpiRadius = 2.4;
constexpr double kSideOut = 2.4;  // how far the side buttons stand out of the outline
constexpr double kSideIn = 3.6;   // and how far they reach onto the shell
constexpr double kForwardFront = 70.0;
constexpr double kForwardRear = 93.0;
constexpr double kBackFront = 96.0;
constexpr double kBackRear = 119.0;

struct MouseModel {
    QPainterPath Shell;
    QPainterPath Left;
    QPainterPath Right;
    QPainterPath Channel;
    QPainterPath Wheel;
    QPainterPath Cpi;
    QPainterPath Back;
    QPainterPath Forward;
    QPainterPath Buttons;     // the front of the shell that the main buttons cover
    QPainterPath Silhouette;  // shell and side buttons
};

QPainterPath ShellPath();
QPainterPath RoundedRect(const QRectF& rect, double radius);
MouseModel BuildMouseModel();
// The path of part (kMouseLeft..kMouseCpi); null for any other number.
const QPainterPath* PartPath(const MouseModel& m, int part);
// Where the model sits in a picture of `size`: centred, as large as fits with room for its glow.
QTransform MousePlacement(QSizeF size);

}  // namespace vantrel::skingen
