#pragma once

// The link to the mouse as the rest of the program uses it: reacts to the receiver coming and
// going, takes its reports (acknowledgements, battery, the CPI level chosen on the mouse), and
// writes commands to it one by one. It tells what happened through signals and knows no window.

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
    CommandResult FailedAs = CommandResult::Acknowledged;
    // A button stream the mouse cannot take: nothing was sent.
    std::optional<FieldProblem> Impossible;
};

// How much of a profile goes to the mouse: all of it, or only the parts that differ from the
// profile the link last sent whole (all of it when that is unknown).
enum class ProfileSend { Whole, ChangesOnly };
// Whether the level a profile leaves the mouse on is the device profile's (kept in
// currentDpi.ini) or a transient profile's (kept apart, in memory).
enum class LevelRecord { Saved, Transient };

class DeviceLink : public QObject {
    Q_OBJECT

public:
    // The receiver needs a moment after arrival before it takes commands.
    static constexpr int kArrivalSettleMs = 100;

    DeviceLink(HidBackend& backend, DeviceContext& context, QObject* parent = nullptr);

    // Runs on every change of the device list, and once when start-up is complete.
    void HandleDeviceChange();
    // One input report of the receiver, report id first.
    void HandleInputReport(const QByteArray& report);

    bool IsReceiverConnected() const { return receiver_.IsReceiverConnected(); }
    [[nodiscard]] CommandResult SendDeviceCommand(const DeviceCommand& command);
    // The level of the current profile.
    [[nodiscard]] CommandResult SendCpiLevel(int level);
    [[nodiscard]] CommandResult SendCpiLevel(const MouseProfile& profile, int level);
    [[nodiscard]] CommandResult SendReportRateAndLighting();
    [[nodiscard]] ApplyResult UploadButton(int button);
    // Sends a whole profile, busy from the first command to the last. A failed command ends the
    // sequence; what was sent before it stays on the mouse. A profile with a button stream the
    // mouse cannot take is not sent at all.
    [[nodiscard]] ApplyResult SendProfile(const MouseProfile& profile, int32_t dpiIndicator,
                                          ProfileSend how = ProfileSend::Whole,
                                          LevelRecord record = LevelRecord::Saved);

    ReceiverLink& Receiver() { return receiver_; }
    CommandChannel& Channel() { return channel_; }
    bool Polling() const { return pollTimer_.isActive(); }
    BatteryMonitor& Battery() { return battery_; }
    // What the mouse is on from now on; kept in currentDpi.ini for the next load. A level the
    // program sets is recorded before it is sent, so the mouse's report of it changes nothing.
    void RecordActiveCpiLevel(int level);

signals:
    // A receiver was found and is settling: it arrives after the settle wait, unless it leaves
    // meanwhile. Work done during the wait costs the user no time.
    void ReceiverSettling();
    // The receiver was found and has settled: it takes commands now.
    void ReceiverArrived();
    // The receiver held was unplugged or failed a read.
    void ReceiverLost();
    // The receiver's node is there but this user may not open it, for the reason given (as
    // DescribeAccessDenial words it); once per node until it opens or leaves. The link keeps
    // looking.
    void ReceiverDenied(const QString& path, const QString& reason);
    // The battery picture or reading changed.
    void BatteryChanged();
    // The mouse reported a level in use that changed the device profile's selected level.
    void ActiveCpiLevelChanged(int level);
    // True while a sequence of commands is being sent.
    void BusyChanged(bool busy);

private:
    void HandleActiveCpiLevel(uint8_t level);
    void HandleReceiverLost();
    void Settle();
    // Looks for the receiver every few seconds while none is held and nothing would announce
    // its return: without hot-plug notices, or after a read error left its node in place.
    void UpdatePolling();
    void ReportDenial();
    ApplyResult SendAll(const std::vector<DeviceCommand>& commands);
    static ApplyResult Refuse(FieldProblem problem);

    DeviceContext& context_;
    ReceiverLink receiver_;
    CommandChannel channel_;
    BatteryMonitor battery_;
    HidBackend& backend_;
    QTimer pollTimer_;
    bool lostByError_ = false;
    std::string reportedDenial_;
    bool settling_ = false;
    bool changedWhileSettling_ = false;
    // The profile the mouse took whole, as commands; cleared by any other command and by a
    // receiver that comes or goes.
    std::optional<ProfileCommandGroups> onMouse_;
};

}  // namespace vantrel
