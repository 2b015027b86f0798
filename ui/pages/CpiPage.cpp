#include "ui/pages/CpiPage.h"

#include "core/profile/CpiStepTable.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kModeGroup = 0, kLightingGroup = 1, kLightGroup = 2, kSpeedGroup = 3,
              kIndependent = -1;
constexpr int kColourModes = 5;
constexpr int64_t kNoColour = 0x1FFFFFFF;  // the mark colour of spins: none

SkinColour ToSkinColour(const ColourLevels& c) {
    return ColourOf(static_cast<uint8_t>(LevelToChannel(c.Red)),
                    static_cast<uint8_t>(LevelToChannel(c.Green)),
                    static_cast<uint8_t>(LevelToChannel(c.Blue)));
}

QColor ToQColor(const ColourLevels& c) {
    return QColor(LevelToChannel(c.Red), LevelToChannel(c.Green), LevelToChannel(c.Blue));
}

ColourLevels FromQColor(const QColor& c) {
    return {static_cast<uint8_t>(ChannelToLevel(c.red())),
            static_cast<uint8_t>(ChannelToLevel(c.green())),
            static_cast<uint8_t>(ChannelToLevel(c.blue()))};
}

}  // namespace

CpiPage::CpiPage(Skin& page, Skin* buttonPage, ProfileBank& bank, AppSettings& settings)
    : page_(page), buttonPage_(buttonPage), bank_(bank), settings_(settings) {}

void CpiPage::ShowColourCaptions() {
    const bool perLevel = IndicatorOn();
    page_.SetCaption("DPIColorCaption",
                     Ui(perLevel ? UiString::CpiColour : UiString::ProfileColour));
    for (int i = 1; i <= kColourModes; ++i) {
        page_.SetCaption(
            control::Numbered("DPIColorMode", i),
            Ui(perLevel ? UiString::CpiCaption : UiString::Profile) + QString::number(i));
    }
}

void CpiPage::ApplyCaptions() {
    page_.SetCaption("DPIModeCaption", Ui(UiString::CpiCaption));
    page_.SetCaption("BrightnessCaption", Ui(UiString::Brightness));
    page_.SetCaption("BreathingCaption", Ui(UiString::Breathing));
    page_.SetCaption("BreathLighFuncCaption", Ui(UiString::CpiIndicator));
    ShowColourCaptions();
    for (int j = 1; j <= kCpiLevelCount; ++j) {
        const QString n = " " + QString::number(j);
        page_.SetAccessibleName(control::Numbered("Mode", j),
                                AccessibleCaption(AccessibleText::CpiLevel) + n);
        page_.SetAccessibleName(control::Numbered("DPICheck", j),
                                AccessibleCaption(AccessibleText::UseCpiLevel) + n);
        page_.SetAccessibleName(control::Numbered("DPI", j),
                                AccessibleCaption(AccessibleText::CpiStep) + n);
        page_.SetAccessibleName(control::Numbered("DPIColor", j),
                                AccessibleCaption(AccessibleText::CpiColour) + n);
    }
    page_.SetAccessibleName("BreathLightFunc", Ui(UiString::CpiIndicator));
    page_.SetAccessibleName(control::kLightColour, AccessibleCaption(AccessibleText::LightColour));
    page_.SetAccessibleName("Standard Mode", AccessibleCaption(AccessibleText::SteadyLight));
    page_.SetAccessibleName("Breath Mode", AccessibleCaption(AccessibleText::BreathingLight));
    page_.SetAccessibleName("Light", Ui(UiString::Brightness));
    page_.SetAccessibleName("Breath Speed", Ui(UiString::Breathing));
    for (int level = 0; level < kLightSteps; ++level) {
        const QString n = " " + QString::number(level + 1);
        page_.SetAccessibleName(control::Numbered("LightLv", level), Ui(UiString::Brightness) + n);
        page_.SetAccessibleName(control::Numbered("BreathSpeed", level),
                                Ui(UiString::Breathing) + n);
    }
    page_.RedrawAll();
}

void CpiPage::SetUp() {
    std::vector<std::string> modes, lights, speeds;
    for (int j = 1; j <= kCpiLevelCount; ++j) {
        modes.push_back(control::Numbered("Mode", j));
        page_.SetCaptionStyle(control::Numbered("Mode", j), QString::number(CpiStepTable[j - 1]),
                              {.Align = CaptionAlign::Centre,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite});
        page_.SetCheckGroup(control::Numbered("DPICheck", j), kIndependent);
        page_.MakeSpin(control::Numbered("DPI", j), 0, kCpiLevelCount - 1, j - 1, false, {});
        if (SkinControl* spin = page_.FindButton(control::Numbered("DPI", j))) {
            spin->TextColour = kSkinWhite;
            spin->MarkColour = static_cast<SkinColour>(kNoColour);
        }
        page_.MakeSwatch(control::Numbered("DPIColor", j));
    }
    page_.SetCheckGroupList(modes, kModeGroup);
    page_.SetCheckGroup("BreathLightFunc", kIndependent);
    page_.MakeSwatch(control::kLightColour);
    if (buttonPage_ != nullptr) {
        buttonPage_->MakeSwatch(control::kLightColour);
    }
    page_.SetCheckGroupList({"Standard Mode", "Breath Mode"}, kLightingGroup);
    page_.MakeSlider("Light", 0, kLightSteps - 1, 0, false);
    page_.MakeSlider("Breath Speed", 0, kLightSteps - 1, 0, false);
    for (int k = 0; k < kLightSteps; ++k) {
        lights.push_back(control::Numbered("LightLv", k));
        speeds.push_back(control::Numbered("BreathSpeed", k));
    }
    page_.SetCheckGroupList(lights, kLightGroup);
    page_.SetCheckGroupList(speeds, kSpeedGroup);
    for (const char* caption :
         {"DPIModeCaption", "DPIColorCaption", "BrightnessCaption", "BreathingCaption"}) {
        page_.SetCaptionStyle(caption, {},
                              {.Align = CaptionAlign::Right,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
    page_.SetCaptionStyle("BreathLighFuncCaption", {},
                          {.Align = CaptionAlign::Left,
                           .FontSize = kCaptionFontSize,
                           .TextColour = kSkinWhite,
                           .IsLabel = true});
    for (int i = 1; i <= kColourModes; ++i) {
        page_.SetCaptionStyle(control::Numbered("DPIColorMode", i), {},
                              {.Align = CaptionAlign::Centre,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
}

void CpiPage::ShowCpiSteps() {
    for (int j = 0; j < kCpiLevelCount; ++j) {
        const uint8_t step = bank_.Current().Cpi(j).Step;
        const QString cpi =
            step < CpiStepTable.size() ? QString::number(CpiStepTable[step]) : QString();
        page_.SetSpinValue(control::Numbered("DPI", j + 1), step, cpi);
    }
}

void CpiPage::ShowCpiLevels() {
    const MouseProfile& p = bank_.Current();
    for (int j = 0; j < kCpiLevelCount; ++j) {
        const std::string mode = control::Numbered("Mode", j + 1),
                          check = control::Numbered("DPICheck", j + 1);
        if (j == p.SelectedCpiLevel()) {
            page_.SetEnabled(mode, true);
            page_.SetChecked(mode, true);
            page_.SetChecked(check, true);
            page_.SetEnabled(check, false);  // the level in use stays switched on
        } else {
            const bool enabled = p.Cpi(j).Enabled;
            page_.SetEnabled(mode, enabled);
            page_.SetChecked(check, enabled);
            page_.SetEnabled(check, true);
        }
    }
    ShowColours();
}

void CpiPage::ShowColours() {
    const MouseProfile& p = bank_.Current();
    if (IndicatorOn()) {
        for (int j = 0; j < kCpiLevelCount; ++j) {
            page_.SetSwatchColour(control::Numbered("DPIColor", j + 1),
                                  ToSkinColour(p.Cpi(j).Colour));
        }
    } else {
        for (int i = 0; i < kProfileCount; ++i) {
            page_.SetSwatchColour(control::Numbered("DPIColor", i + 1),
                                  ToSkinColour(bank_.Profiles[i].ProfileColor()));
        }
    }
    ShowColourCaptions();
    const int inUse = p.SelectedCpiLevel() < kCpiLevelCount ? p.SelectedCpiLevel() : 0;
    const SkinColour now =
        IndicatorOn() ? ToSkinColour(p.Cpi(inUse).Colour) : ToSkinColour(p.ProfileColor());
    page_.SetSwatchColour(control::kLightColour, now);
    if (buttonPage_ != nullptr) {
        buttonPage_->SetSwatchColour(control::kLightColour, now);
    }
}

void CpiPage::ShowLightLevel() {
    const int level = bank_.Current().LightLevel();
    page_.SetSliderValue("Light", level);
    if (level < kLightSteps) {
        page_.SetChecked(control::Numbered("LightLv", level), true);
    }
}

void CpiPage::ShowBreathSpeed() {
    const int speed = bank_.Current().BreathSpeed();
    page_.SetSliderValue("Breath Speed", speed);
    if (speed < kLightSteps) {
        page_.SetChecked(control::Numbered("BreathSpeed", speed), true);
    }
}

void CpiPage::ShowLighting() {
    ShowColours();
    page_.SetChecked(bank_.Current().BreathMode() != 0 ? "Breath Mode" : "Standard Mode", true);
    page_.SetChecked("BreathLightFunc", IndicatorOn());
    ShowLightLevel();
    ShowBreathSpeed();
}

void CpiPage::HandleControl(SkinControl& button) {
    MouseProfile& p = bank_.Current();
    const std::string& name = button.Name;
    for (int j = 0; j < kCpiLevelCount; ++j) {
        if (name == control::Numbered("Mode", j + 1)) {
            p.SetSelectedCpiLevel(static_cast<uint8_t>(j));
            ShowCpiLevels();
            return;
        }
        if (name == control::Numbered("DPICheck", j + 1)) {
            CpiLevel level = p.Cpi(j);
            level.Enabled = button.Checked;
            p.SetCpi(j, level);
            ShowCpiLevels();
            return;
        }
        if (name == control::Numbered("DPI", j + 1)) {
            CpiLevel level = p.Cpi(j);
            level.Step = static_cast<uint8_t>(button.SpinValue());
            p.SetCpi(j, level);
            ShowCpiSteps();
            p.SetSelectedCpiLevel(static_cast<uint8_t>(j));
            ShowCpiLevels();
            return;
        }
        if (name == control::Numbered("DPIColor", j + 1)) {
            EditColour(j);
            return;
        }
    }
    if (name == "BreathLightFunc") {
        settings_.DpiIndicator = button.Checked ? 1 : 0;
        ShowColours();
    } else if (name == control::kLightColour) {
        EditColour(-1);
    } else if (name == "Standard Mode" || name == "Breath Mode") {
        p.SetBreathMode(name == "Breath Mode" ? 1 : 0);
    } else if (name == "Light") {
        p.SetLightLevel(static_cast<uint8_t>(button.SliderValue()));
        ShowLightLevel();
    } else if (name == "Breath Speed") {
        p.SetBreathSpeed(static_cast<uint8_t>(button.SliderValue()));
        ShowBreathSpeed();
    } else {
        for (int k = 0; k < kLightSteps; ++k) {
            if (name == control::Numbered("LightLv", k)) {
                p.SetLightLevel(static_cast<uint8_t>(k));
                ShowLightLevel();
            } else if (name == control::Numbered("BreathSpeed", k)) {
                p.SetBreathSpeed(static_cast<uint8_t>(k));
                ShowBreathSpeed();
            }
        }
    }
}

bool CpiPage::EditColour(int index) {
    MouseProfile& current = bank_.Current();
    const bool perLevel = settings_.DpiIndicator != 0;
    const int level =
        index >= 0 && index < kCpiLevelCount ? index : current.SelectedCpiLevel() % kCpiLevelCount;
    MouseProfile& owner =
        !perLevel && index >= 0 && index < kProfileCount ? bank_.Profiles[index] : current;
    const ColourLevels initial = perLevel ? current.Cpi(level).Colour : owner.ProfileColor();
    const auto chosen = ChooseColour ? ChooseColour(ToQColor(initial)) : std::nullopt;
    if (!chosen) {
        return false;
    }
    if (perLevel) {
        CpiLevel cpi = current.Cpi(level);
        cpi.Colour = FromQColor(*chosen);
        current.SetCpi(level, cpi);
    } else {
        owner.SetProfileColor(FromQColor(*chosen));
    }
    ShowColours();
    if (ReleaseSkins) {
        ReleaseSkins();
    }
    return true;
}

}  // namespace vantrel
