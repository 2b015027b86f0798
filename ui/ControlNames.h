/*
 * Holds the exact texts by which skin controls are found, and builds the names of numbered ones.
 * MainWindow compares the name of a clicked control with these constants, so a value must match
 * the skin's spelling down to case, blanks and punctuation. The constants are plain pointers:
 * compare them with a std::string, since == between two of them compares addresses and not text.
 * Several names begin with, or equal, another one, so a name has to be compared as a whole.
 */
#pragma once

// The names of the skin controls the program reaches, as the skin files spell them. Code and
// tests use these, so a renamed control is one change.

#include <string>

namespace vantrel::control {

// On the frame and every page.
inline constexpr const char* kOk = "BUTTON_OK";
inline constexpr const char* kCancel = "BUTTON_CANCEL";
inline constexpr const char* kApply = "BUTTON_APPLY";
// MainWindow answers this one with close(), which hides the window unless the program is quitting;
// the macro window has its own kMacroExit.
inline constexpr const char* kExit = "BUTTON_EXIT";
inline constexpr const char* kMinimise = "BUTTON_MIN";
inline constexpr const char* kSaveProfile = "Save";
inline constexpr const char* kLoadProfile = "Load";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kResetAll = "Reset All";
inline constexpr const char* kWebSite = "WWW";
inline constexpr const char* kHelp = "Help";
// Used twice by MainWindow: to recognise the click and to find the control under which the
// language menu opens.
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kBattery = "Battery";
inline constexpr const char* kBatteryImage = "BatteryImage";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kPagePosition = "Page position";
// The page tabs on the frame.
inline constexpr const char* kHomeTab = "Home Page";
inline constexpr const char* kButtonTab = "Button Page";
inline constexpr const char* kAdvancedTab = "ADV Page";
inline constexpr const char* kCpiTab = "DPI Page";

// The CPI and lighting page. Numbered: one per CPI level (1..6), per colour caption (1..5) or per
// light step (0..3).
inline constexpr const char* kCpiLevelRadioPrefix = "Mode";
inline constexpr const char* kCpiLevelOnPrefix = "DPICheck";
// Also the beginning of kCpiLevelOnPrefix, kCpiColourPrefix and kCpiTab, so a name must be
// compared with its number attached: ("DPI", 3) is "DPI3", which none of those can give.
inline constexpr const char* kCpiStepPrefix = "DPI";
inline constexpr const char* kCpiColourPrefix = "DPIColor";
inline constexpr const char* kCpiColourCaptionPrefix = "DPIColorMode";
inline constexpr const char* kLightLevelRadioPrefix = "LightLv";
inline constexpr const char* kBreathSpeedRadioPrefix = "BreathSpeed";
inline constexpr const char* kCpiLevelsCaption = "DPIModeCaption";
inline constexpr const char* kCpiColoursCaption = "DPIColorCaption";
inline constexpr const char* kBrightnessCaption = "BrightnessCaption";
inline constexpr const char* kBreathingCaption = "BreathingCaption";
// Spelled "Ligh" here and "Light" in the next name; both texts have to stay as the skin files have
// them, or the control is not found.
inline constexpr const char* kIndicatorCaption = "BreathLighFuncCaption";
inline constexpr const char* kIndicator = "BreathLightFunc";
inline constexpr const char* kSteadyLight = "Standard Mode";
inline constexpr const char* kBreathingLight = "Breath Mode";
inline constexpr const char* kLightLevel = "Light";
// With the blank this is one control; without it, "BreathSpeed" is the prefix of the numbered
// radios above.
inline constexpr const char* kBreathSpeed = "Breath Speed";

// The Advanced page.
inline constexpr const char* kRate125 = "125Hz";
inline constexpr const char* kRate250 = "250Hz";
inline constexpr const char* kRate500 = "500Hz";
inline constexpr const char* kRate1000 = "1000Hz";
inline constexpr const char* kReportRateCaption = "ReportRateCaption";
inline constexpr const char* kScrollSpeedCaption = "ScrollSpeedCaption";
inline constexpr const char* kOnePageCaption = "RadioOnePageCaption";
inline constexpr const char* kDoubleClickCaption = "DoubleClickSpeedCaption";
inline constexpr const char* kEnhancePrecisionCaption = "EnhancePointCaption";
inline constexpr const char* kPointerSpeedCaption = "PointSpeedCaption";
inline constexpr const char* kLowPowerCaption = "Lower Power";
// Starts with "Mode", the prefix of the CPI level radios, so a test on the first letters alone
// would take it for one of them.
inline constexpr const char* kModeratePowerCaption = "Moderate Power";
inline constexpr const char* kHighPowerCaption = "High Power";
inline constexpr const char* kResetCaption = "ResetCaption";
inline constexpr const char* kResetToFactoryCaption = "ResetCaption1";
inline constexpr const char* kTrailLengthCaption = "PointVisibilityCaption";
inline constexpr const char* kTrailsCaption = "DisplayPointTrailsCaption";
inline constexpr const char* kPointerSpeedSlider = "Slider Pointer Speed";
inline constexpr const char* kPointerSpeedSpin = "Spin Pointer Speed";
inline constexpr const char* kEnhancePrecision = "Enhance pointer precision";
inline constexpr const char* kDoubleClickSlider = "Slider Double Click Speed";
inline constexpr const char* kDoubleClickSpin = "Spin Double Click Speed";
inline constexpr const char* kScrollLinesRadio = "Radio scrollspeed_ON_OFF";
inline constexpr const char* kScrollLinesSlider = "Scroll speed";
inline constexpr const char* kScrollLinesSpin = "Spin scroll speed";
inline constexpr const char* kOnePageRadio = "Radio one page";
inline constexpr const char* kTrails = "Display Pointer Trails";
inline constexpr const char* kTrailLengthSlider = "Slider Pointer Visibility";

// The Button page.
inline constexpr const char* kLightColour = "BreathLightColor";
// MainWindow also uses this text as a path under the skins directory when it sets up the Button
// page, so changing it changes that path too.
inline constexpr const char* kMouseImage = "MouseImage";
inline constexpr const char* kMacroEdit = "Macro Edit";
inline constexpr const char* kButtonFieldPrefix = "Btn";
inline constexpr const char* kButtonPicturePrefix = "BtnExt";

// The message box.
inline constexpr const char* kMessageTitle = "Caption Title";
inline constexpr const char* kMessage = "Caption Message";
inline constexpr const char* kMessageDetail = "Caption Message1";
// The 1 is part of the fixed name and no count; it keeps this button distinct from kOk.
inline constexpr const char* kMessageOk = "BUTTON_OK1";

// The macro window.
inline constexpr const char* kMacroOk = "OK";
inline constexpr const char* kMacroCancel = "Cancel";
inline constexpr const char* kMacroExit = "Exit";
inline constexpr const char* kNoModifier = "None";
inline constexpr const char* kMacroChoice = "Macro";
inline constexpr const char* kClickChoice = "btn";
inline constexpr const char* kRepeatField = "times";
inline constexpr const char* kNewMacro = "BUTTON_New";
inline constexpr const char* kDeleteMacro = "BUTTON_Delete";
inline constexpr const char* kDelay = "BUTTON_Delay_ON_OFF";
inline constexpr const char* kLoopTimes = "BUTTON_LoopTimes_ON_OFF";
inline constexpr const char* kStartRecord = "BUTTON_Start_Record";
// The three repeat choices carry their number in the text and are not built by Numbered.
inline constexpr const char* kRepeatTimes = "repeat1";
inline constexpr const char* kRepeatUntilPressed = "repeat2";
inline constexpr const char* kRepeatUntilReleased = "repeat3";
inline constexpr const char* kCtrlBox = "Ctrl";
inline constexpr const char* kShiftBox = "Shift";
inline constexpr const char* kAltBox = "Alt";
// The plus is part of the name, though the other three modifier boxes have none.
inline constexpr const char* kWinBox = "Win+";
inline constexpr const char* kSingleKeyField = "Single Key";
inline constexpr const char* kMacroListField = "BUTTON_List_MacroName";
inline constexpr const char* kEventListField = "BUTTON_List_key_sequence";
inline constexpr const char* kRepeatCountField = "Edit_Times";
// The same text as kMessageTitle; which title is meant depends on the skin it is looked up in.
inline constexpr const char* kWindowTitle = "Caption Title";
inline constexpr const char* kMacroListCaption = "Caption Macro Select";
inline constexpr const char* kEventListCaption = "Caption Key Sequence";
inline constexpr const char* kSingleKeyCaption = "Caption Single Key";
inline constexpr const char* kClickCaption = "Btn Caption";
inline constexpr const char* kRepeatCaption = "Repeat Caption";
inline constexpr const char* kRepeatHintCaption = "Repeat Hint Caption";

// Numbered controls, 1-based: ("Profile", 2) is "Profile2".
inline std::string Numbered(const char* prefix, int number) {
    // The number is made a string first, because prefix + number would move the pointer instead of
    // appending digits. It is neither padded nor checked, so 0 works too: ("LightLv", 0) is
    // "LightLv0".
    return prefix + std::to_string(number);
}
inline std::string ProfileRadio(int number) {
    return Numbered("Profile", number);
}
inline std::string ButtonField(int number) {
    return Numbered(kButtonFieldPrefix, number);
}
// The number stands in the middle, so Numbered cannot build this name: 2 gives "Profile 2 name",
// while ProfileRadio(2) gives "Profile2".
inline std::string ProfileNameField(int number) {
    return "Profile " + std::to_string(number) + " name";
}

}  // namespace vantrel::control
