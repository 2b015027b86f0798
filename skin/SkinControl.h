#pragma once

// One control of a skinned surface: what every kind shares (name, caption, look, areas, state)
// and the state of its kind. A control is made into a kind after the skin is read, so the kind
// is a value inside it: pointers to a control stay valid when an owner makes it a spin box.

#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <variant>

#include "skin/SkinTypes.h"
#include "skin/controls/CheckControl.h"
#include "skin/controls/GaugeControl.h"
#include "skin/controls/PictureControl.h"
#include "skin/controls/PushControl.h"
#include "skin/controls/SliderControl.h"
#include "skin/controls/SpinControl.h"
#include "skin/controls/SwatchControl.h"

namespace vantrel {

// In the order of SkinControlState's alternatives.
enum class SkinControlKind : uint8_t {
    Push = 0,
    Check = 1,
    Swatch = 2,
    Spin = 3,
    Slider = 4,
    Gauge = 5,
    Picture = 6,
};

using SkinControlState = std::variant<PushControl, CheckControl, SwatchControl, SpinControl,
                                      SliderControl, GaugeControl, PictureControl>;

struct SkinControl {
    QString Caption;
    bool Enabled = true;
    bool Shown = true;
    bool Checked = false;
    SkinAreaId CapturedArea = SkinAreaId::None;
    std::string Name;
    SkinColour MarkColour = kSkinWhite;
    SkinColour TextColour = kSkinBlack;
    CaptionAlign Alignment = CaptionAlign::Left;
    int FontSize = 8;  // the largest the caption is drawn at; it shrinks to fit
    bool WordWrap = false;
    bool LeadingIcon = false;
    SkinArea MainArea;
    bool Changed = false;
    SkinRect CaptionRect;
    QImage OwnNormal, OwnOver, OwnDown, OwnMask;
    SkinRect LinkedRect;
    // What assistive technology is told: a caption-only text, a field that opens a menu, and a
    // name for controls whose caption does not say what they are (it wins over the caption,
    // which then becomes the description).
    bool Label = false;
    bool OpensMenu = false;
    QString AccessibleName;
    SkinControlState State;

    SkinControlKind Kind() const { return static_cast<SkinControlKind>(State.index()); }
    template <class K>
    K* As() {
        return std::get_if<K>(&State);
    }
    template <class K>
    const K* As() const {
        return std::get_if<K>(&State);
    }
    // Makes the control of kind K, keeping its state when it is one already.
    template <class K>
    K& Become() {
        if (K* kind = As<K>()) {
            return *kind;
        }
        return State.emplace<K>();
    }

    // A kind's values as owners read them; -1 (no colour: 0) when the control is not that kind.
    int SpinValue() const;
    int SliderValue() const;
    int GaugeValue() const;
    SkinColour FillColour() const;
    // The radio group of a check box; -1 for independent ones and other kinds.
    int Group() const;
    // The range and value of a spin box, slider or gauge.
    std::optional<ControlValue> Value() const;

    // The main area or one of the kind's parts; the main area for a part the kind lacks.
    SkinArea& Area(SkinAreaId id);
    const SkinArea& Area(SkinAreaId id) const;
    CaptionPlacement Placement() const;
    // Whether the point lies in the area's shape.
    bool HitTest(const SkinArea& area, int x, int y) const;
    // Follows the pointer over one area: hover, press, release (a click), capture. True when the
    // area's look changed.
    bool TrackArea(SkinAreaId id, const SkinPointer& pointer, AreaRules rules = {});
    // Follows the pointer over every area of the control; sets Changed.
    void UpdateMouse(const SkinPointer& pointer);
};

}  // namespace vantrel
