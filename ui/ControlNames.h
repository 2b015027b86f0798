#pragma once

// The names of the skin controls the program reaches, as the skin files spell them. Code and
// tests use these, so a renamed control is one change.

#include <string>

namespace vantrel::control {

// On the frame and every page.
inline constexpr const char* kOk = "BUTTON_OK";
inline constexpr const char* kCancel = "BUTTON_CANCEL";
inline constexpr const char* kApply = "BUTTON_APPLY";
inline constexpr const char* kExit = "BUTTON_EXIT";
inline constexpr const char* kMinimise = "BUTTON_MIN";
inline constexpr const char* kSaveProfile = "Save";
inline constexpr const char* kLoadProfile = "Load";
inline constexpr const char* kReset = "Reset";
inline constexpr const char* kResetAll = "Reset All";
inline constexpr const char* kWebSite = "WWW";
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kBattery = "Battery";
inline constexpr const char* kBatteryImage = "BatteryImage";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kPagePosition = "Page position";

// The Button page.
inline constexpr const char* kLightColour = "BreathLightColor";
inline constexpr const char* kMouseImage = "MouseImage";
inline constexpr const char* kMacroEdit = "Macro Edit";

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
inline constexpr const char* kRepeatTimes = "repeat1";
inline constexpr const char* kRepeatUntilPressed = "repeat2";
inline constexpr const char* kRepeatUntilReleased = "repeat3";

// Numbered controls, 1-based: ("Profile", 2) is "Profile2".
inline std::string Numbered(const char* prefix, int number) {
    return prefix + std::to_string(number);
}
inline std::string ProfileRadio(int number) {
    return Numbered("Profile", number);
}
inline std::string ButtonField(int number) {
    return Numbered("Btn", number);
}

}  // namespace vantrel::control
