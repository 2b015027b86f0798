/*
 * Shows the current profile's report rate, pointer, double-click, wheel and trail settings, and
 * writes the user's changes back to that profile. SetUp groups the boxes and gives the sliders and
 * spins their ranges, so it has to come before Refresh puts values in them. Refresh copies from
 * the profile to the controls and HandleControl goes the other way. Where a setting has both a
 * slider and a spin, each change sets the two to one value. Tables tie the controls to their rates
 * and texts.
 */
#include "ui/pages/AdvPage.h"

#include <array>

#include "core/profile/ProfileCheck.h"
#include "desktop/PointerSettings.h"
#include "ui/ControlNames.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"

namespace vantrel {

namespace {

// Two numbers, so that choosing a report rate leaves the wheel's choice alone.
constexpr int kRateGroup = 1, kWheelGroup = 2;

// One report rate: the radio that offers it and the code the profile stores for it.
struct Rate {
    const char* Control;
    uint8_t Code;
    int Hertz;  // what the radio is read out as; its picture shows it
};
// In the order of kReportRateCodes. Each code is the rate divided by 125, so 8 stands for 1000 Hz.
constexpr std::array<Rate, 4> kRates = {{{control::kRate125, 1, 125},
                                         {control::kRate250, 2, 250},
                                         {control::kRate500, 4, 500},
                                         {control::kRate1000, 8, 1000}}};
// The radio shown when the profile's code matches no row.
constexpr const char* kDefaultRate = control::kRate500;
static_assert(
    [] {
        // The sizes are compared first, so that the loop stays inside both arrays. It then
        // compares by position: the same codes in another order also stop the build, and a new
        // rate has to be added in both places.
        if (kRates.size() != kReportRateCodes.size()) {
            return false;
        }
        for (std::size_t i = 0; i < kRates.size(); ++i) {
            if (kRates[i].Code != kReportRateCodes[i]) {
                return false;
            }
        }
        return true;
    }(),
    "the page offers exactly the rates a profile may hold");

struct NamedText {
    const char* Control;
    UiString Text;
};
// A caption added here also needs a style in SetUp, which lists the same controls again.
constexpr NamedText kCaptions[] = {
    {control::kReportRateCaption, UiString::ReportRateCaption},
    {control::kScrollSpeedCaption, UiString::ScrollSpeed},
    {control::kOnePageCaption, UiString::ScrollOnePage},
    {control::kDoubleClickCaption, UiString::DoubleClickSpeed},
    {control::kEnhancePrecisionCaption, UiString::EnhancePointerPrecision},
    {control::kPointerSpeedCaption, UiString::PointerSpeed},
    {control::kLowPowerCaption, UiString::PowerLow},
    {control::kModeratePowerCaption, UiString::PowerModerate},
    {control::kHighPowerCaption, UiString::PowerHigh},
    {control::kResetCaption, UiString::DriverReset},
    {control::kResetToFactoryCaption, UiString::ResetToFactory},
    {control::kTrailLengthCaption, UiString::PointerVisibility},
    {control::kTrailsCaption, UiString::PointerTrails}};
// The controls are named by the captions beside them.
constexpr NamedText kAccessibleNames[] = {
    {control::kPointerSpeedSlider, UiString::PointerSpeed},
    {control::kPointerSpeedSpin, UiString::PointerSpeed},
    {control::kEnhancePrecision, UiString::EnhancePointerPrecision},
    {control::kDoubleClickSlider, UiString::DoubleClickSpeed},
    {control::kDoubleClickSpin, UiString::DoubleClickSpeed},
    {control::kScrollLinesRadio, UiString::ScrollSpeed},
    {control::kScrollLinesSlider, UiString::ScrollSpeed},
    {control::kScrollLinesSpin, UiString::ScrollSpeed},
    {control::kOnePageRadio, UiString::ScrollOnePage},
    {control::kTrails, UiString::PointerTrails},
    {control::kTrailLengthSlider, UiString::PointerVisibility}};

}  // namespace

// Puts in every text in the selected language, so it can be run again when the language changes.
// It leaves the values of the controls alone.
void AdvPage::ApplyCaptions() {
    ApplyCommonCaptions(page_);
    for (const auto& [control, text] : kCaptions) {
        page_.SetCaption(control, Ui(text));
    }
    for (const auto& [control, text] : kAccessibleNames) {
        page_.SetAccessibleName(control, Ui(text));
    }
    for (const Rate& rate : kRates) {
        // The radio's picture carries the number, so the spoken name has to include it: the row
        // with code 4 is read out with 500.
        page_.SetAccessibleName(rate.Control,
                                AccessibleCaption(AccessibleText::ReportRate).arg(rate.Hertz));
    }
    page_.RedrawAll();
}

void AdvPage::SetUp() {
    SetUpCommonControls(page_);
    std::vector<std::string> rates;
    for (const Rate& rate : kRates) {
        rates.push_back(rate.Control);
    }
    page_.SetCheckGroupList(rates, kRateGroup);
    // These two boxes are switched on and off by themselves, so they belong to no group.
    page_.SetCheckGroup(control::kEnhancePrecision, kNoCheckGroup);
    page_.SetCheckGroup(control::kTrails, kNoCheckGroup);
    // A slider and its spin need the same limits, because HandleControl and ShowPointerSettings
    // give both the same number.
    page_.MakeSlider(control::kPointerSpeedSlider, -5, 5, 0, RangeDirection::Normal);
    page_.MakeSpin(control::kPointerSpeedSpin, -5, 5, 0, true, {});
    // Just the slider is reversed. It still takes the same value as the spin, so no code here has
    // to turn the number round.
    page_.MakeSlider(control::kDoubleClickSlider, 0, 10, 0, RangeDirection::Reversed);
    page_.MakeSpin(control::kDoubleClickSpin, 0, 10, 0, true, {});
    page_.SetCheckGroupList({control::kScrollLinesRadio, control::kOnePageRadio}, kWheelGroup);
    page_.MakeSlider(control::kScrollLinesSlider, 1, 10, 3, RangeDirection::Normal);
    page_.MakeSpin(control::kScrollLinesSpin, 1, 10, 3, true, {});
    page_.MakeSlider(control::kTrailLengthSlider, 1, 6, 6, RangeDirection::Normal);
    for (const char* caption :
         {control::kReportRateCaption, control::kLowPowerCaption, control::kModeratePowerCaption,
          control::kHighPowerCaption, control::kEnhancePrecisionCaption,
          control::kPointerSpeedCaption, control::kDoubleClickCaption, control::kScrollSpeedCaption,
          control::kOnePageCaption, control::kTrailLengthCaption, control::kTrailsCaption,
          control::kResetCaption}) {
        // The text is left empty here; ApplyCaptions supplies the words.
        page_.SetCaptionStyle(caption, {},
                              {.Align = CaptionAlign::Left,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
    page_.SetCaptionStyle(control::kResetToFactoryCaption, {},
                          {.Align = CaptionAlign::Right,
                           .FontSize = kCaptionFontSize,
                           .TextColour = kSkinWhite,
                           .IsLabel = true});
}

// Code 8 checks the 1000 Hz radio. An unknown code such as 3 checks the 500 Hz one, while the
// profile keeps its own code until the user picks a rate.
void AdvPage::ShowReportRate() {
    const uint8_t code = bank_.Current().ReportRate();
    const char* control = kDefaultRate;
    for (const Rate& rate : kRates) {
        if (rate.Code == code) {
            control = rate.Control;
        }
    }
    page_.SetChecked(control, true);
}

void AdvPage::ShowPointerSettings() {
    const MouseProfile& p = bank_.Current();
    page_.SetChecked(control::kEnhancePrecision, p.EnhancePointerPrecision() != 0);
    // The profile keeps speed and double-click time in units of their own. These conversions and
    // the ones in HandleControl must stay each other's inverse, or a value would shift between
    // being set and being shown.
    const int speed = PointerSpeedToControl(p.PointerSpeed());
    page_.SetSpinValue(control::kPointerSpeedSpin, speed, {});
    page_.SetSliderValue(control::kPointerSpeedSlider, speed);
    const int click = DoubleClickTimeToControl(p.DoubleClickTime());
    page_.SetSpinValue(control::kDoubleClickSpin, click, {});
    page_.SetSliderValue(control::kDoubleClickSlider, click);
    // Any value but 0 counts as one page.
    page_.SetChecked(p.WheelOnePage() != 0 ? control::kOnePageRadio : control::kScrollLinesRadio,
                     true);
    // Shown even when one page is chosen, so the number of lines is still there when the user goes
    // back to it. The trail length below is likewise shown with trails off.
    page_.SetSpinValue(control::kScrollLinesSpin, p.WheelScrollLines(), {});
    page_.SetSliderValue(control::kScrollLinesSlider, p.WheelScrollLines());
    page_.SetChecked(control::kTrails, p.PointerTrailsOn() != 0);
    page_.SetSliderValue(control::kTrailLengthSlider, p.PointerTrailsLength());
}

// Reads bank_.Current() anew, so it has to run after another profile becomes current.
void AdvPage::Refresh() {
    ShowReportRate();
    ShowPointerSettings();
}

// Expects the control to hold its new state already, as it reads the state and does not toggle it.
// Changes go straight into the current profile.
ControlOutcome AdvPage::HandleControl(SkinControl& button) {
    MouseProfile& p = bank_.Current();
    const std::string& name = button.Name;
    for (const Rate& rate : kRates) {
        if (name == rate.Control) {
            p.SetReportRate(rate.Code);
            return ControlOutcome::Handled;
        }
    }
    if (name == control::kEnhancePrecision) {
        p.SetEnhancePointerPrecision(button.Checked ? 1 : 0);
    } else if (name == control::kPointerSpeedSlider || name == control::kPointerSpeedSpin) {
        // The value comes from whichever of the two was moved, and both are then set to it. With
        // the spin at 3, the profile gets PointerSpeedFromControl(3) and the slider moves to 3.
        const int value =
            name == control::kPointerSpeedSpin ? button.SpinValue() : button.SliderValue();
        p.SetPointerSpeed(PointerSpeedFromControl(value));
        page_.SetSpinValue(control::kPointerSpeedSpin, value, {});
        page_.SetSliderValue(control::kPointerSpeedSlider, value);
    } else if (name == control::kDoubleClickSlider || name == control::kDoubleClickSpin) {
        const int value =
            name == control::kDoubleClickSpin ? button.SpinValue() : button.SliderValue();
        p.SetDoubleClickTime(DoubleClickTimeFromControl(value));
        page_.SetSpinValue(control::kDoubleClickSpin, value, {});
        page_.SetSliderValue(control::kDoubleClickSlider, value);
    } else if (name == control::kOnePageRadio || name == control::kScrollLinesRadio) {
        // Either radio can bring the click here, so the answer is read from the one-page radio and
        // not from the one clicked.
        p.SetWheelOnePage(page_.IsChecked(control::kOnePageRadio) ? 1 : 0);
    } else if (name == control::kScrollLinesSlider || name == control::kScrollLinesSpin) {
        const int value =
            name == control::kScrollLinesSpin ? button.SpinValue() : button.SliderValue();
        // Stored as shown, with no conversion. The choice between lines and one page is not
        // touched.
        p.SetWheelScrollLines(value);
        page_.SetSpinValue(control::kScrollLinesSpin, value, {});
        page_.SetSliderValue(control::kScrollLinesSlider, value);
    } else if (name == control::kTrailLengthSlider) {
        p.SetPointerTrailsLength(button.SliderValue());
    } else if (name == control::kTrails) {
        p.SetPointerTrailsOn(button.Checked ? 1 : 0);
    } else {
        // Tells the caller that the control is not one of this page's settings and that the
        // profile was not changed.
        return ControlOutcome::NotOwned;
    }
    return ControlOutcome::Handled;
}

}  // namespace vantrel
