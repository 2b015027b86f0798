/*
 * Builds either the hidraw backend or an emulated mouse with the IDs from the settings, and hands
 * its ownership to the caller.
 */
#include "app/DeviceBackend.h"

#include "device/hidraw/HidrawBackend.h"

namespace vantrel {

namespace {
// What the emulated mouse reports as soon as it is connected: a battery well charged.
constexpr uint8_t kEmulatedBatteryReading = 240;
}  // namespace

DeviceBackend ChooseDeviceBackend(bool simulate, const QString& controlSocket,
                                  const AppSettings& settings) {
    DeviceBackend chosen;
    if (!simulate) {
        chosen.Backend = std::make_unique<HidrawBackend>();
        return chosen;
    }
    auto emulated = std::make_unique<EmulatedBackend>(static_cast<uint16_t>(settings.VendorId),
                                                      static_cast<uint16_t>(settings.ProductId));
    emulated->SetBatteryOnOpen(kEmulatedBatteryReading);
    // Taken before the move, which leaves emulated empty; the object stays where it is, so the
    // pointer holds while Backend owns it.
    chosen.Emulated = emulated.get();
    chosen.Backend = std::move(emulated);
    if (!controlSocket.isEmpty()) {
        // Without a socket name, Control stays null.
        chosen.Control = std::make_unique<SimulatorControl>(*chosen.Emulated);
        chosen.Control->Listen(controlSocket);
    }
    return chosen;
}

}  // namespace vantrel
