#include "ui/pages/AdvPage.h"

#include <array>

#include "core/profile/ProfileCheck.h"
#include "desktop/PointerSettings.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"

namespace vantrel {

namespace {

constexpr int kRateGroup = 1, kWheelGroup = 2, kIndependent = -1;

struct Rate {
    const char* Control;
    uint8_t Code;
    int Hertz;  // what the radio is read out as; its picture shows it
};
constexpr std::array<Rate, 4> kRates = {
    {{"125Hz", 1, 125}, {"250Hz", 2, 250}, {"500Hz", 4, 500}, {"1000Hz", 8, 1000}}};
constexpr const char* kDefaultRate = "500Hz";
static_assert(
    [] {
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
constexpr NamedText kCaptions[] = {{"ReportRateCaption", UiString::ReportRateCaption},
                                   {"ScrollSpeedCaption", UiString::ScrollSpeed},
                                   {"RadioOnePageCaption", UiString::ScrollOnePage},
                                   {"DoubleClickSpeedCaption", UiString::DoubleClickSpeed},
                                   {"EnhancePointCaption", UiString::EnhancePointerPrecision},
                                   {"PointSpeedCaption", UiString::PointerSpeed},
                                   {"Lower Power", UiString::PowerLow},
                                   {"Moderate Power", UiString::PowerModerate},
                                   {"High Power", UiString::PowerHigh},
                                   {"ResetCaption", UiString::DriverReset},
                                   {"ResetCaption1", UiString::ResetToFactory},
                                   {"PointVisibilityCaption", UiString::PointerVisibility},
                                   {"DisplayPointTrailsCaption", UiString::PointerTrails}};
// The controls are named by the captions beside them.
constexpr NamedText kAccessibleNames[] = {
    {"Slider Pointer Speed", UiString::PointerSpeed},
    {"Spin Pointer Speed", UiString::PointerSpeed},
    {"Enhance pointer precision", UiString::EnhancePointerPrecision},
    {"Slider Double Click Speed", UiString::DoubleClickSpeed},
    {"Spin Double Click Speed", UiString::DoubleClickSpeed},
    {"Radio scrollspeed_ON_OFF", UiString::ScrollSpeed},
    {"Scroll speed", UiString::ScrollSpeed},
    {"Spin scroll speed", UiString::ScrollSpeed},
    {"Radio one page", UiString::ScrollOnePage},
    {"Display Pointer Trails", UiString::PointerTrails},
    {"Slider Pointer Visibility", UiString::PointerVisibility}};

}  // namespace

void AdvPage::ApplyCaptions() {
    ApplyCommonCaptions(page_);
    for (const auto& [control, text] : kCaptions) {
        page_.SetCaption(control, Ui(text));
    }
    for (const auto& [control, text] : kAccessibleNames) {
        page_.SetAccessibleName(control, Ui(text));
    }
    for (const Rate& rate : kRates) {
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
    page_.SetCheckGroup("Enhance pointer precision", kIndependent);
    page_.SetCheckGroup("Display Pointer Trails", kIndependent);
    page_.MakeSlider("Slider Pointer Speed", -5, 5, 0, false);
    page_.MakeSpin("Spin Pointer Speed", -5, 5, 0, true, {});
    page_.MakeSlider("Slider Double Click Speed", 0, 10, 0, true);
    page_.MakeSpin("Spin Double Click Speed", 0, 10, 0, true, {});
    page_.SetCheckGroupList({"Radio scrollspeed_ON_OFF", "Radio one page"}, kWheelGroup);
    page_.MakeSlider("Scroll speed", 1, 10, 3, false);
    page_.MakeSpin("Spin scroll speed", 1, 10, 3, true, {});
    page_.MakeSlider("Slider Pointer Visibility", 1, 6, 6, false);
    for (const char* caption :
         {"ReportRateCaption", "Lower Power", "Moderate Power", "High Power", "EnhancePointCaption",
          "PointSpeedCaption", "DoubleClickSpeedCaption", "ScrollSpeedCaption",
          "RadioOnePageCaption", "PointVisibilityCaption", "DisplayPointTrailsCaption",
          "ResetCaption"}) {
        page_.SetCaptionStyle(caption, {},
                              {.Align = CaptionAlign::Left,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
    page_.SetCaptionStyle("ResetCaption1", {},
                          {.Align = CaptionAlign::Right,
                           .FontSize = kCaptionFontSize,
                           .TextColour = kSkinWhite,
                           .IsLabel = true});
}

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
    page_.SetChecked("Enhance pointer precision", p.EnhancePointerPrecision() != 0);
    const int speed = PointerSpeedToControl(p.PointerSpeed());
    page_.SetSpinValue("Spin Pointer Speed", speed, {});
    page_.SetSliderValue("Slider Pointer Speed", speed);
    const int click = DoubleClickTimeToControl(p.DoubleClickTime());
    page_.SetSpinValue("Spin Double Click Speed", click, {});
    page_.SetSliderValue("Slider Double Click Speed", click);
    page_.SetChecked(p.WheelOnePage() != 0 ? "Radio one page" : "Radio scrollspeed_ON_OFF", true);
    page_.SetSpinValue("Spin scroll speed", p.WheelScrollLines(), {});
    page_.SetSliderValue("Scroll speed", p.WheelScrollLines());
    page_.SetChecked("Display Pointer Trails", p.PointerTrailsOn() != 0);
    page_.SetSliderValue("Slider Pointer Visibility", p.PointerTrailsLength());
}

void AdvPage::HandleControl(SkinControl& button) {
    MouseProfile& p = bank_.Current();
    const std::string& name = button.Name;
    for (const Rate& rate : kRates) {
        if (name == rate.Control) {
            p.SetReportRate(rate.Code);
            return;
        }
    }
    if (name == "Enhance pointer precision") {
        p.SetEnhancePointerPrecision(button.Checked ? 1 : 0);
    } else if (name == "Slider Pointer Speed" || name == "Spin Pointer Speed") {
        const int value = name == "Spin Pointer Speed" ? button.SpinValue() : button.SliderValue();
        p.SetPointerSpeed(PointerSpeedFromControl(value));
        page_.SetSpinValue("Spin Pointer Speed", value, {});
        page_.SetSliderValue("Slider Pointer Speed", value);
    } else if (name == "Slider Double Click Speed" || name == "Spin Double Click Speed") {
        const int value =
            name == "Spin Double Click Speed" ? button.SpinValue() : button.SliderValue();
        p.SetDoubleClickTime(DoubleClickTimeFromControl(value));
        page_.SetSpinValue("Spin Double Click Speed", value, {});
        page_.SetSliderValue("Slider Double Click Speed", value);
    } else if (name == "Radio one page" || name == "Radio scrollspeed_ON_OFF") {
        p.SetWheelOnePage(page_.IsChecked("Radio one page") ? 1 : 0);
    } else if (name == "Scroll speed" || name == "Spin scroll speed") {
        const int value = name == "Spin scroll speed" ? button.SpinValue() : button.SliderValue();
        p.SetWheelScrollLines(value);
        page_.SetSpinValue("Spin scroll speed", value, {});
        page_.SetSliderValue("Scroll speed", value);
    } else if (name == "Slider Pointer Visibility") {
        p.SetPointerTrailsLength(button.SliderValue());
    } else if (name == "Display Pointer Trails") {
        p.SetPointerTrailsOn(button.Checked ? 1 : 0);
    }
}

}  // namespace vantrel
