#pragma once

// Which receiver a session talks to: the platform's real one, or the emulated mouse with its
// control socket when one is named.

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/AppSettings.h"
#include "device/HidBackend.h"
#include "device/emulated/EmulatedBackend.h"
#include "device/emulated/SimulatorControl.h"

namespace vantrel {

enum class ReceiverKind { Platform, Emulated };

struct ReceiverBackend {
    std::unique_ptr<HidBackend> Backend;
    EmulatedBackend* Emulated = nullptr;  // set when Backend is the emulated mouse
    std::unique_ptr<SimulatorControl> Control;
    std::optional<QString> ControlError;  // why the named control socket did not open
};

// controlSocket: the emulated mouse's control socket; empty for none.
ReceiverBackend OpenReceiverBackend(ReceiverKind kind, const std::string& controlSocket,
                                    const AppSettings& settings);

}  // namespace vantrel
