/*
 * Turns a gauge's value into a percentage, rounded down for the caption and up for the bar. A
 * negative value shows as "?" over an unfilled bar.
 */
#include "skin/controls/GaugeControl.h"

#include <algorithm>

#include "skin/SkinControl.h"
#include "skin/SkinPainter.h"

namespace vantrel {

namespace {

constexpr int kPercent = 100;
constexpr int kFontSize = 8;

}  // namespace

void GaugeControl::SetValue(SkinControl& control, int value) {
    // Kept unclamped, so that a negative value survives for CaptionFor and DrawBody to test.
    Value = value;
    control.Caption = CaptionFor(value);
}

QString GaugeControl::CaptionFor(int value) const {
    if (!ShowsText) {
        return {};
    }
    if (value < 0) {
        return QStringLiteral("?");
    }
    // At least 1, so an empty range does not divide by zero.
    const int span = std::max(Max - Min, 1);
    const int v = std::clamp(value, Min, std::max(Min, Max));
    // Value 3 in 0 to 200 gives 300 / 200, so "1%"; DrawBody gets (300 + 199) / 200 = 2 for the
    // same value.
    const int percent = std::clamp((v - Min) * kPercent / span, 0, kPercent);
    return QString::number(percent) + "%";
}

void GaugeControl::DrawBody(SkinControl& control, SkinPainter& painter) {
    const SkinRect& main = control.MainArea.Rect;
    SkinRect r = main;
    const int span = std::max(Max - Min, 1);
    const int v = std::clamp(Value, Min, std::max(Min, Max));
    // Any part of a step counts as a whole percent.
    const int percent = std::clamp(((v - Min) * kPercent + span - 1) / span, 0, kPercent);
    // A bar 50 high at 30 percent has 35 pixels cut off, from the top or, when reversed, from the
    // bottom.
    const int rest = kPercent - percent;
    if (r.Height() > r.Width()) {
        const int cut = r.Height() * rest / kPercent;
        Reversed ? r.Bottom -= cut : r.Top += cut;
    } else {
        const int cut = r.Width() * rest / kPercent;
        Reversed ? r.Left += cut : r.Right -= cut;
    }
    painter.Copy(SkinLook::Normal, main);
    if (Value < 0) {
        return;
    }
    painter.Copy(percent > Threshold ? SkinLook::Over : SkinLook::Down, r);
}

CaptionPlacement GaugeControl::Caption(const SkinControl& control) const {
    return {.Rect = control.MainArea.Rect,
            .Framed = false,
            .FontSize = kFontSize,
            .Bold = true,
            .Outlined = true};
}

}  // namespace vantrel
