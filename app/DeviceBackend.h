#pragma once

// Which receiver the program talks to: the real one through hidraw, or the emulated mouse, with
// its control socket when one is named.

#include <QString>
#include <memory>

#include "core/settings/AppSettings.h"
#include "device/HidBackend.h"
#include "device/emulated/EmulatedBackend.h"
#include "device/emulated/SimulatorControl.h"

namespace vantrel {

struct DeviceBackend {
    std::unique_ptr<HidBackend> Backend;
    EmulatedBackend* Emulated = nullptr;  // set when Backend is the emulated mouse
    std::unique_ptr<SimulatorControl> Control;
};

DeviceBackend ChooseDeviceBackend(bool simulate, const QString& controlSocket,
                                  const AppSettings& settings);

}  // namespace vantrel
