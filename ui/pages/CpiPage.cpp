/*
 * Edits the CPI levels, their colours and the light settings of the current profile. HandleControl
 * sends the numbered controls through a name lookup to HandleNumbered and deals with the single
 * ones itself. The handlers write to the profile or the settings, and the Show methods read the
 * values back from there, so the page needs no copy of its own. The numbered swatches have two
 * meanings, CPI levels or profiles, and IndicatorOn() decides which one applies.
 */
#include "ui/pages/CpiPage.h"

#include <array>
#include <unordered_map>

#include "core/profile/CpiStepTable.h"
#include "ui/UiText.h"
#include "ui/pages/LightColour.h"
#include "ui/pages/PageLogging.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

// Each set of radios has its own group number, so that choosing a light level, for example, does
// not clear the breathing speed.
constexpr int kModeGroup = 0, kLightingGroup = 1, kLightGroup = 2, kSpeedGroup = 3;
constexpr int kColourModes = 5;
constexpr int64_t kNoColour = 0x1FFFFFFF;  // the mark colour of spins: none

// The numbered controls, each kind by its number less one.
enum class Numbered { LevelRadio, LevelOn, Step, Colour, LightLevel, BreathSpeed };
struct NumberedControl {
    Numbered Kind;
    int Index;
};

// Holds the control names by kind, with ByName as the way back from a clicked name to its kind and
// zero-based index. ColourCaption has no entries in ByName, because those controls are labels and
// not inputs.
struct CpiControlNames {
    std::array<std::string, kCpiLevelCount> LevelRadio, LevelOn, Step, Colour;
    std::array<std::string, kColourModes> ColourCaption;
    std::array<std::string, kLightSteps> LightLevel, BreathSpeed;
    std::unordered_map<std::string, NumberedControl> ByName;
};

CpiControlNames BuildNames() {
    CpiControlNames n;
    // Here first is the number in the first control's name, while the stored index starts at 0.
    // CPI controls count from 1, so LevelOn number 3 maps to index 2; the light and speed radios
    // count from 0, so number 0 maps to index 0. If two names were equal, emplace would keep the
    // earlier entry.
    const auto add = [&n](auto& names, const char* prefix, Numbered kind, int first) {
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            names[i] = control::Numbered(prefix, i + first);
            n.ByName.emplace(names[i], NumberedControl{kind, i});
        }
    };
    add(n.LevelRadio, control::kCpiLevelRadioPrefix, Numbered::LevelRadio, 1);
    add(n.LevelOn, control::kCpiLevelOnPrefix, Numbered::LevelOn, 1);
    add(n.Step, control::kCpiStepPrefix, Numbered::Step, 1);
    add(n.Colour, control::kCpiColourPrefix, Numbered::Colour, 1);
    add(n.LightLevel, control::kLightLevelRadioPrefix, Numbered::LightLevel, 0);
    add(n.BreathSpeed, control::kBreathSpeedRadioPrefix, Numbered::BreathSpeed, 0);
    for (int i = 0; i < kColourModes; ++i) {
        n.ColourCaption[i] = control::Numbered(control::kCpiColourCaptionPrefix, i + 1);
    }
    return n;
}

// Copies a name array into the vector form that is passed to SetCheckGroupList.
template <std::size_t N>
std::vector<std::string> AsList(const std::array<std::string, N>& names) {
    return {names.begin(), names.end()};
}

const CpiControlNames& Names() {
    // Built on the first call, then shared and not changed again, so references into it stay valid
    // while the page runs.
    static const CpiControlNames names = BuildNames();
    return names;
}

}  // namespace

CpiPage::CpiPage(Skin& page, ProfileBank& bank, AppSettings& settings, PageHost& host)
    : page_(page), bank_(bank), settings_(settings), host_(host) {}

// These captions must agree with the colours in the swatches, which is why ShowColours calls this
// each time. With the indicator on, the first reads as the CPI word followed directly by 1; with
// it off, as the profile word followed by 1.
void CpiPage::ShowColourCaptions() {
    const bool perLevel = IndicatorOn();
    page_.SetCaption(control::kCpiColoursCaption,
                     Ui(perLevel ? UiString::CpiColour : UiString::ProfileColour));
    for (int i = 1; i <= kColourModes; ++i) {
        page_.SetCaption(
            Names().ColourCaption[i - 1],
            Ui(perLevel ? UiString::CpiCaption : UiString::Profile) + QString::number(i));
    }
}

// Sets words, not values: the CPI figures are numbers that need no translation and come from SetUp
// and ShowCpiSteps. The colour captions go through ShowColourCaptions because they depend on the
// indicator as well as on the language.
void CpiPage::ApplyCaptions() {
    page_.SetCaption(control::kCpiLevelsCaption, Ui(UiString::CpiCaption));
    page_.SetCaption(control::kBrightnessCaption, Ui(UiString::Brightness));
    page_.SetCaption(control::kBreathingCaption, Ui(UiString::Breathing));
    page_.SetCaption(control::kIndicatorCaption, Ui(UiString::CpiIndicator));
    ShowColourCaptions();
    for (int j = 1; j <= kCpiLevelCount; ++j) {
        const QString n = " " + QString::number(j);
        page_.SetAccessibleName(Names().LevelRadio[j - 1],
                                AccessibleCaption(AccessibleText::CpiLevel) + n);
        page_.SetAccessibleName(Names().LevelOn[j - 1],
                                AccessibleCaption(AccessibleText::UseCpiLevel) + n);
        page_.SetAccessibleName(Names().Step[j - 1],
                                AccessibleCaption(AccessibleText::CpiStep) + n);
        page_.SetAccessibleName(Names().Colour[j - 1],
                                AccessibleCaption(AccessibleText::CpiColour) + n);
    }
    page_.SetAccessibleName(control::kIndicator, Ui(UiString::CpiIndicator));
    page_.SetAccessibleName(control::kLightColour, AccessibleCaption(AccessibleText::LightColour));
    page_.SetAccessibleName(control::kSteadyLight, AccessibleCaption(AccessibleText::SteadyLight));
    page_.SetAccessibleName(control::kBreathingLight,
                            AccessibleCaption(AccessibleText::BreathingLight));
    page_.SetAccessibleName(control::kLightLevel, Ui(UiString::Brightness));
    page_.SetAccessibleName(control::kBreathSpeed, Ui(UiString::Breathing));
    for (int level = 0; level < kLightSteps; ++level) {
        // Light steps are stored from 0 but named from 1, so level 0 gets the brightness word
        // followed by 1.
        const QString n = " " + QString::number(level + 1);
        page_.SetAccessibleName(Names().LightLevel[level], Ui(UiString::Brightness) + n);
        page_.SetAccessibleName(Names().BreathSpeed[level], Ui(UiString::Breathing) + n);
    }
    page_.RedrawAll();
}

// Gives the controls their kind, range, group and style. The starting values, j for the spins and
// 0 for the sliders, hold until Refresh reads the profile.
void CpiPage::SetUp() {
    const CpiControlNames& names = Names();
    for (int j = 0; j < kCpiLevelCount; ++j) {
        page_.SetCaptionStyle(names.LevelRadio[j], QString::number(CpiStepTable[j]),
                              {.Align = CaptionAlign::Centre,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite});
        // The level switches join no group, since several levels can be enabled at once.
        page_.SetCheckGroup(names.LevelOn[j], kNoCheckGroup);
        // The spin counts step indexes, not CPI figures: its range is 0 to kCpiLevelCount - 1.
        // ShowCpiSteps supplies the figure to display.
        page_.MakeSpin(names.Step[j], 0, kCpiLevelCount - 1, j, false, {});
        if (SkinControl* spin = page_.FindButton(names.Step[j])) {
            spin->TextColour = kSkinWhite;
            spin->MarkColour = static_cast<SkinColour>(kNoColour);
        }
        page_.MakeSwatch(names.Colour[j]);
    }
    // The level radios do form a group, as one level is in use at a time.
    page_.SetCheckGroupList(AsList(names.LevelRadio), kModeGroup);
    page_.SetCheckGroup(control::kIndicator, kNoCheckGroup);
    page_.MakeSwatch(control::kLightColour);
    page_.SetCheckGroupList({control::kSteadyLight, control::kBreathingLight}, kLightingGroup);
    page_.MakeSlider(control::kLightLevel, 0, kLightSteps - 1, 0, RangeDirection::Normal);
    page_.MakeSlider(control::kBreathSpeed, 0, kLightSteps - 1, 0, RangeDirection::Normal);
    page_.SetCheckGroupList(AsList(names.LightLevel), kLightGroup);
    page_.SetCheckGroupList(AsList(names.BreathSpeed), kSpeedGroup);
    for (const char* caption : {control::kCpiLevelsCaption, control::kCpiColoursCaption,
                                control::kBrightnessCaption, control::kBreathingCaption}) {
        page_.SetCaptionStyle(caption, {},
                              {.Align = CaptionAlign::Right,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
    page_.SetCaptionStyle(control::kIndicatorCaption, {},
                          {.Align = CaptionAlign::Left,
                           .FontSize = kCaptionFontSize,
                           .TextColour = kSkinWhite,
                           .IsLabel = true});
    for (const std::string& caption : names.ColourCaption) {
        page_.SetCaptionStyle(caption, {},
                              {.Align = CaptionAlign::Centre,
                               .FontSize = kCaptionFontSize,
                               .TextColour = kSkinWhite,
                               .IsLabel = true});
    }
}

// The profile stores an index into CpiStepTable, so step 2 is displayed as CpiStepTable[2]. An
// index past the end of the table gives an empty text instead of a read outside it, while the spin
// still receives the raw index.
void CpiPage::ShowCpiSteps() {
    for (int j = 0; j < kCpiLevelCount; ++j) {
        const uint8_t step = bank_.Current().Cpi(j).Step;
        const QString cpi =
            step < CpiStepTable.size() ? QString::number(CpiStepTable[step]) : QString();
        page_.SetSpinValue(Names().Step[j], step, cpi);
    }
}

// The level in use is shown as on whatever its Enabled flag holds, and its switch is locked.
// Another level can be chosen by its radio when it is enabled, and its switch stays free so that
// it can be turned on or off. The profile itself is not written here.
void CpiPage::ShowCpiLevels() {
    const MouseProfile& p = bank_.Current();
    for (int j = 0; j < kCpiLevelCount; ++j) {
        const std::string& mode = Names().LevelRadio[j];
        const std::string& check = Names().LevelOn[j];
        if (j == p.SelectedCpiLevel()) {
            page_.SetEnabled(mode, true);
            page_.SetChecked(mode, true);
            page_.SetChecked(check, true);
            page_.SetEnabled(check, false);  // the level in use stays switched on
            qCDebug(lcPages) << "CPI page shows level" << j + 1;
        } else {
            const bool enabled = p.Cpi(j).Enabled;
            page_.SetEnabled(mode, enabled);
            page_.SetChecked(check, enabled);
            page_.SetEnabled(check, true);
        }
    }
    ShowColours();
}

// With the indicator on, swatch j takes the colour of level j in the current profile. With it off,
// the same controls show one colour for each profile in the bank, so swatch 0 belongs to profile 1
// whichever profile is current.
void CpiPage::ShowColours() {
    const MouseProfile& p = bank_.Current();
    if (IndicatorOn()) {
        for (int j = 0; j < kCpiLevelCount; ++j) {
            page_.SetSwatchColour(Names().Colour[j], ToSkinColour(p.Cpi(j).Colour));
        }
    } else {
        for (int i = 0; i < kProfileCount; ++i) {
            page_.SetSwatchColour(Names().Colour[i],
                                  ToSkinColour(bank_.Profiles[i].ProfileColor()));
        }
    }
    ShowColourCaptions();
    // The single light swatch is refreshed in both cases, since the colour it shows is worked out
    // from the bank and the settings together.
    page_.SetSwatchColour(control::kLightColour, LightColourNow(bank_, settings_));
}

// The level has two displays, a slider and a row of radios, and both are set here so that a change
// made in one shows in the other. A level of kLightSteps or more has no radio, and the test keeps
// the index inside the array.
void CpiPage::ShowLightLevel() {
    const int level = bank_.Current().LightLevel();
    page_.SetSliderValue(control::kLightLevel, level);
    if (level < kLightSteps) {
        page_.SetChecked(Names().LightLevel[level], true);
    }
}

// Pairs slider and radios in the same way for the breathing speed. A speed of kLightSteps or more
// moves the slider and leaves the radios as they were.
void CpiPage::ShowBreathSpeed() {
    const int speed = bank_.Current().BreathSpeed();
    page_.SetSliderValue(control::kBreathSpeed, speed);
    if (speed < kLightSteps) {
        page_.SetChecked(Names().BreathSpeed[speed], true);
    }
}

void CpiPage::ShowLighting() {
    ShowColours();
    // Any BreathMode other than 0 counts as breathing here, while HandleControl writes 0 or 1.
    page_.SetChecked(
        bank_.Current().BreathMode() != 0 ? control::kBreathingLight : control::kSteadyLight, true);
    page_.SetChecked(control::kIndicator, IndicatorOn());
    ShowLightLevel();
    ShowBreathSpeed();
}

// Needed whenever another profile becomes current or its values change elsewhere, because the
// controls do not follow the bank by themselves.
void CpiPage::Refresh() {
    ShowCpiSteps();
    ShowCpiLevels();
    ShowLighting();
}

// Numbered controls are looked up first, and the single ones are then compared by name. A name
// that matches neither returns NotOwned with the profile and settings untouched.
ControlOutcome CpiPage::HandleControl(SkinControl& button) {
    MouseProfile& p = bank_.Current();
    const std::string& name = button.Name;
    if (Names().ByName.contains(name)) {
        return HandleNumbered(button);
    }
    if (name == control::kIndicator) {
        // The indicator is kept in the application settings and not in the profile. Switching it
        // changes what the numbered swatches stand for, so colours and captions are shown again
        // and the caller is told of a colour change.
        settings_.DpiIndicator = button.Checked ? 1 : 0;
        ShowColours();
        return ControlOutcome::ColoursChanged;
    }
    if (name == control::kLightColour) {
        return EditSwatch(kColourInUse);
    }
    if (name == control::kSteadyLight || name == control::kBreathingLight) {
        p.SetBreathMode(name == control::kBreathingLight ? 1 : 0);
    } else if (name == control::kLightLevel) {
        p.SetLightLevel(static_cast<uint8_t>(button.SliderValue()));
        ShowLightLevel();
    } else if (name == control::kBreathSpeed) {
        p.SetBreathSpeed(static_cast<uint8_t>(button.SliderValue()));
        ShowBreathSpeed();
    } else {
        return ControlOutcome::NotOwned;
    }
    return ControlOutcome::Handled;
}

// Relies on the ByName check in HandleControl, since at() throws for an unknown name. Cases that
// end in break may affect the level display and share the ending below; the swatch and light cases
// return by themselves.
ControlOutcome CpiPage::HandleNumbered(SkinControl& button) {
    MouseProfile& p = bank_.Current();
    const auto [kind, index] = Names().ByName.at(button.Name);
    switch (kind) {
        case Numbered::LevelRadio:
            p.SetSelectedCpiLevel(static_cast<uint8_t>(index));
            break;
        case Numbered::LevelOn: {
            // The level is read, changed and written back whole, so its step and colour survive a
            // change of the switch.
            CpiLevel level = p.Cpi(index);
            level.Enabled = button.Checked;
            p.SetCpi(index, level);
            break;
        }
        case Numbered::Step: {
            // Turning a spin also selects its level: a new step on the third spin makes index 2
            // the level in use. ShowCpiSteps replaces the spin's text, so step 4 reads as
            // CpiStepTable[4].
            CpiLevel level = p.Cpi(index);
            level.Step = static_cast<uint8_t>(button.SpinValue());
            p.SetCpi(index, level);
            ShowCpiSteps();
            p.SetSelectedCpiLevel(static_cast<uint8_t>(index));
            break;
        }
        case Numbered::Colour:
            return EditSwatch(index);
        case Numbered::LightLevel:
            p.SetLightLevel(static_cast<uint8_t>(index));
            ShowLightLevel();
            return ControlOutcome::Handled;
        case Numbered::BreathSpeed:
            p.SetBreathSpeed(static_cast<uint8_t>(index));
            ShowBreathSpeed();
            return ControlOutcome::Handled;
    }
    ShowCpiLevels();  // the level in use and its colour may have changed
    return ControlOutcome::ColoursChanged;
}

// Serves the numbered swatches with their zero-based index and the single light swatch with
// kColourInUse. When EditColour returns false nothing is redrawn and the outcome is Handled;
// otherwise the swatches are read back before the caller learns that colours changed.
ControlOutcome CpiPage::EditSwatch(int index) {
    if (!EditColour(bank_, settings_, host_, index)) {
        return ControlOutcome::Handled;
    }
    ShowColours();
    host_.ReleaseMouseState();
    return ControlOutcome::ColoursChanged;
}

}  // namespace vantrel
