#pragma once

// Texts of the program's place on the desktop (tray menu and tooltip, notifications), in the
// five languages. UTF-8; "%1" stands for the value the caller puts in.

#include <string_view>

namespace vantrel {

enum class ShellText {
    StartWithDesktop,
    TrayBattery,
    TrayCharging,
    BatteryLowTitle,
    BatteryLowBody,
    BatteryCriticalTitle,
    BatteryCriticalBody,
    ReceiverDeniedTitle,
    ReceiverDeniedBody,
    DeniedWithoutRule,
    DeniedWithoutSeatSession,
    NotSavedTitle,
    AppliedNotSavedBody,
    ExportFailedBody,
    ProfileRefusedTitle,
    ProfileRefusedBody,
    CpiLevelNotice,
    ShowCpiLevelOnScreen,
    RestoreAfterReconnect,
    Count
};

// The text in the selected language (SelectLanguageList).
std::string_view GetShellText(ShellText text);

}  // namespace vantrel
