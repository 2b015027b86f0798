#pragma once

// The link to the mouse as the rest of the program uses it: reacts to the receiver coming and
// going, takes its reports (acknowledgements, battery, the CPI level chosen on the mouse), and
// writes a profile to it command by command.

#include <QObject>
#include <QTimer>
#include <optional>

#include "device/BatteryMonitor.h"
#include "device/CommandChannel.h"
#include "device/DeviceContext.h"
#include "device/ReceiverLink.h"

namespace vantrel {

struct ApplyResult {
    bool Complete = false;  // every command was acknowledged
    int CommandsAcknowledged = 0;
    std::optional<DeviceCommand> Failed;  // the command that was not acknowledged
};

class DeviceLink : public QObject {
    Q_OBJECT

public:
    // The receiver needs a moment after arrival before it takes commands.
    static constexpr int kArrivalSettleMs = 100;

    DeviceLink(HidBackend& backend, DeviceContext& context, QObject* parent = nullptr);

    DeviceUiHooks Hooks;
    // The first arrival shows the main window; later ones only refresh it.
    bool ShowOnFirstArrival = true;

    // Runs on every change of the device list, and once when start-up is complete.
    void HandleDeviceChange();
    // One input report of the receiver, report id first.
    void HandleInputReport(const QByteArray& report);

    bool IsReceiverConnected() const { return receiver_.IsReceiverConnected(); }
    bool SendDeviceCommand(const DeviceCommand& command);
    bool SendCpiLevel(int level);
    bool SendReportRateAndLighting();
    bool UploadButton(int button);
    // Saves the profiles and settings, then sends the current profile. A failed command ends the
    // sequence; what was sent before it stays on the mouse.
    ApplyResult ApplyProfileToDevice(bool updateDeviceProfile);

    ReceiverLink& Receiver() { return receiver_; }
    CommandChannel& Channel() { return channel_; }
    bool Polling() const { return pollTimer_.isActive(); }
    BatteryMonitor& Battery() { return battery_; }

private:
    void OnActiveCpiLevel(uint8_t level);
    void HandleReceiverLost();
    // Looks for the receiver every few seconds while none is held and nothing would announce
    // its return: without hot-plug notices, or after a read error left its node in place.
    void UpdatePolling();
    bool SendAll(const std::vector<DeviceCommand>& commands, ApplyResult& result);

    DeviceContext& context_;
    ReceiverLink receiver_;
    CommandChannel channel_;
    BatteryMonitor battery_;
    HidBackend& backend_;
    QTimer pollTimer_;
    bool lostByError_ = false;
};

}  // namespace vantrel
