/*
 * Builds the backend a session talks through; for the emulated mouse it also sets a starting
 * battery reading and opens the control socket if one is named.
 */
#include "session/ReceiverBackend.h"

#include "device/PlatformTransport.h"

namespace vantrel {

namespace {
// What the emulated mouse reports as soon as it is connected: a battery well charged.
constexpr uint8_t kEmulatedBatteryReading = 240;
}  // namespace

ReceiverBackend OpenReceiverBackend(ReceiverKind kind, const std::string& controlSocket,
                                    const AppSettings& settings) {
    ReceiverBackend chosen;
    if (kind == ReceiverKind::Platform) {
        chosen.Backend = MakePlatformBackend();
        return chosen;
    }
    auto emulated = std::make_unique<EmulatedBackend>(static_cast<uint16_t>(settings.VendorId),
                                                      static_cast<uint16_t>(settings.ProductId));
    emulated->SetBatteryOnOpen(kEmulatedBatteryReading);
    // Taken before the move, which empties emulated; the object itself stays where it is, so the
    // pointer holds for as long as Backend owns it.
    chosen.Emulated = emulated.get();
    chosen.Backend = std::move(emulated);
    if (!controlSocket.empty()) {
        chosen.Control = std::make_unique<SimulatorControl>(*chosen.Emulated);
        QString error;
        if (!chosen.Control->Listen(QString::fromStdString(controlSocket), &error)) {
            // A socket that does not open is reported but not fatal: the emulated mouse is still
            // returned.
            chosen.ControlError = error;
        }
    }
    return chosen;
}

}  // namespace vantrel
