/*
 * Start-up, device notices and the poll timer lead into HandleDeviceChange, which gives up a
 * receiver that is gone, checks out a new one, lets it settle and only then announces it. Input
 * reports are filtered, used for battery or CPI level, then passed to the command channel, which
 * may be waiting for an echo. That wait and the settle wait both run the event loop, so handlers
 * can be entered in the middle of a send or an arrival. onMouse_ remembers the last complete
 * upload so that a later one can send only differences.
 */
#include "device/DeviceLink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <ctime>

#include "device/AccessDenial.h"
#include "device/DeviceLogging.h"

namespace vantrel {

// The channel keeps a reference to context.Terminating, so setting the flag later ends a wait
// already under way.
DeviceLink::DeviceLink(HidBackend& backend, DeviceContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      receiver_(backend, context.Settings),
      channel_(receiver_, context.Terminating),
      battery_(context.Settings),
      backend_(backend) {
    pollTimer_.setInterval(kPollWithoutNoticesMs);
    connect(&pollTimer_, &QTimer::timeout, this, &DeviceLink::HandleDeviceChange);
    connect(&receiver_, &ReceiverLink::ReceiverLost, this, &DeviceLink::HandleReceiverLost);
    connect(&battery_, &BatteryMonitor::DisplayChanged, this, &DeviceLink::BatteryChanged);
    connect(&receiver_, &ReceiverLink::DevicesChanged, this, &DeviceLink::HandleDeviceChange);
    connect(&receiver_, &ReceiverLink::ReportReceived, this, &DeviceLink::HandleInputReport);
}

void DeviceLink::HandleDeviceChange() {
    if (!context_.DeviceEventsEnabled || context_.Terminating) {
        return;
    }
    // Settle runs an event loop, so a notice or a poll can land here while an arrival is half
    // done. It is only noted, because checking a receiver in or out now would upset the outer
    // call.
    if (settling_) {
        changedWhileSettling_ = true;
        return;
    }
    // The old receiver is given up before a new one is looked for, so a quick replug is handled in
    // one call: ReceiverLost first, then ReceiverSettling.
    if (receiver_.IsHeld() && !receiver_.HeldDeviceStillPlugged()) {
        receiver_.CheckIn();
        battery_.SetChargingAnimation(false);
        emit ReceiverLost();
    }
    if (!receiver_.IsHeld() && receiver_.CheckOut() && receiver_.IsReceiverConnected()) {
        battery_.SetChargingAnimation(false);
        battery_.ResetBatteryReading();
        onMouse_.reset();
        emit ReceiverSettling();
        Settle();
        lostByError_ = false;
        if (changedWhileSettling_) {
            changedWhileSettling_ = false;
            // The zero delay runs the postponed check from the event loop, after this call has
            // announced or dropped the arrival.
            QTimer::singleShot(0, this, &DeviceLink::HandleDeviceChange);
        }
        if (receiver_.IsHeld() && !context_.Terminating) {
            qCDebug(lcDevice) << "receiver arrived";
            emit ReceiverArrived();
        }
    }
    ReportDenial();
    UpdatePolling();
}

// A path that stays denied is announced once, however often polling comes by. An empty path
// overwrites the remembered one, so a node that leaves and returns denied is announced again.
void DeviceLink::ReportDenial() {
    if (receiver_.IsHeld()) {
        reportedDenial_.clear();
        return;
    }
    const std::string& denied = receiver_.DeniedPath();
    if (!denied.empty() && denied != reportedDenial_) {
        emit ReceiverDenied(QString::fromStdString(denied),
                            QString::fromStdString(DescribeAccessDenial(*receiver_.Denied())));
    }
    reportedDenial_ = denied;
}

namespace {

// Processor time of the calling thread: what start-up work the wait below leaves room for.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    constexpr double kMsPerSecond = 1000.0;
    constexpr double kNsPerMs = 1e6;
    return static_cast<double>(now.tv_sec) * kMsPerSecond +
           static_cast<double>(now.tv_nsec) / kNsPerMs;
}

}  // namespace

// Waits in the event loop, so the windows keep painting; a device change during the wait is
// taken up once it ends.
void DeviceLink::Settle() {
    settling_ = true;
    const bool measured = lcDevice().isDebugEnabled();
    const double cpuBefore = measured ? ThreadCpuMs() : 0;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer::singleShot(kArrivalSettleMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    settling_ = false;
    // The benchmark reads this line: a wait that overruns delays the window.
    qCDebug(lcDevice, "arrival wait: %lld ms, main thread busy %.1f ms", waited.elapsed(),
            measured ? ThreadCpuMs() - cpuBefore : 0.0);
    // Notices during the wait were only noted, so the node is looked at again here. Checking it in
    // keeps the caller from announcing an arrival that is already over.
    if (receiver_.IsHeld() && !receiver_.HeldDeviceStillPlugged()) {
        qCDebug(lcDevice) << "receiver left while settling";
        receiver_.CheckIn();
    }
}

void DeviceLink::HandleReceiverLost() {
    if (!context_.DeviceEventsEnabled || context_.Terminating || !receiver_.IsHeld()) {
        return;
    }
    // A node that failed a read but is still listed gets no notice when it works again: it is
    // looked for by polling, not at once, so a node that keeps failing cannot spin.
    lostByError_ = receiver_.HeldDeviceListed();
    onMouse_.reset();
    receiver_.CheckIn();
    battery_.SetChargingAnimation(false);
    // During the settle wait ReceiverArrived has not been emitted yet, so there is no arrival to
    // take back.
    if (!settling_) {
        emit ReceiverLost();
    }
    UpdatePolling();
}

void DeviceLink::UpdatePolling() {
    // A node this user may not open yet gets its access right from udev, which need not send
    // a notice this program sees.
    const bool wanted = !context_.Terminating && !receiver_.IsHeld() &&
                        (!backend_.Watching() || lostByError_ || !receiver_.DeniedPath().empty());
    // Starting an active QTimer begins its interval again, so a running one is left alone;
    // otherwise repeated calls could keep putting off the next look.
    if (wanted && !pollTimer_.isActive()) {
        pollTimer_.start();
    } else if (!wanted) {
        pollTimer_.stop();
    }
}

// Only reports of exactly six bytes with id 5 are taken. For example, 05 76 02 00 00 00 loses its
// id and is read as kind 0x76 with level 2. An echo of kind 0xB2 matches neither branch and
// matters only to the channel.
void DeviceLink::HandleInputReport(const QByteArray& report) {
    constexpr std::size_t kKind = 0;
    constexpr std::size_t kValue = 1;
    if (!context_.DeviceEventsEnabled || context_.Terminating || !receiver_.IsReceiverConnected() ||
        report.size() != static_cast<int>(1 + kInputDataSize) ||
        static_cast<uint8_t>(report[0]) != kReceiverReportId) {
        return;
    }
    std::array<uint8_t, kInputDataSize> data{};
    std::copy_n(reinterpret_cast<const uint8_t*>(report.constData()) + 1, kInputDataSize,
                data.begin());
    if (data[kKind] == report::kBattery) {
        battery_.HandleBatteryValue(data[kValue]);
    } else if (data[kKind] == report::kActiveCpiLevel) {
        HandleActiveCpiLevel(data[kValue]);
    }
    channel_.HandleReportData(data.data(), data.size());
}

void DeviceLink::HandleActiveCpiLevel(uint8_t level) {
    if (context_.Bank.Busy || level >= kCpiLevelCount) {
        return;
    }
    if (context_.Transient) {
        context_.TransientCpiLevel = level;
        return;
    }
    if (level == context_.Settings.ActiveCpiLevel) {
        return;
    }
    RecordActiveCpiLevel(level);
    MouseProfile& device = context_.Bank.Device();
    // The profile may already select this level although the record did not; then only the record
    // changes and no signal goes out.
    if (device.SelectedCpiLevel() != level) {
        device.SetSelectedCpiLevel(level);
        emit ActiveCpiLevelChanged(level);
    }
}

void DeviceLink::RecordActiveCpiLevel(int level) {
    context_.Settings.ActiveCpiLevel = level;
    SaveActiveCpiLevel(context_.Files, context_.Settings);
}

CommandResult DeviceLink::SendDeviceCommand(const DeviceCommand& command) {
    // Cleared before sending, not after: even a command that fails may have reached the mouse, so
    // its contents count as unknown until the next complete profile.
    onMouse_.reset();
    return channel_.SendDeviceCommand(command);
}

CommandResult DeviceLink::SendCpiLevel(int level) {
    return SendCpiLevel(context_.Bank.Current(), level);
}

CommandResult DeviceLink::SendCpiLevel(const MouseProfile& profile, int level) {
    return SendDeviceCommand(BuildCpiLevelCommand(profile, level, context_.Settings.DpiIndicator));
}

CommandResult DeviceLink::SendReportRateAndLighting() {
    return SendDeviceCommand(BuildRateAndLightingCommand(context_.Bank.Current()));
}

ApplyResult DeviceLink::UploadButton(int button) {
    const MouseProfile& profile = context_.Bank.Current();
    if (auto problem = CheckButtonSlot(profile, button)) {
        return Refuse(std::move(*problem));
    }
    return SendAll(BuildButtonCommands(profile, button));
}

// Complete stays false and the count stays 0. FailedAs keeps its default, Acknowledged, so a
// refusal is recognised by Impossible alone. The problem is logged before it is moved from.
ApplyResult DeviceLink::Refuse(FieldProblem problem) {
    qCInfo(lcDevice, "not sent: %s", DescribeFieldProblem(problem).c_str());
    ApplyResult result;
    result.Impossible = std::move(problem);
    return result;
}

// The first failure ends the run. If the third of five commands times out, CommandsAcknowledged is
// 2, Failed holds the third and Complete stays false. An empty list counts as complete.
ApplyResult DeviceLink::SendAll(const std::vector<DeviceCommand>& commands) {
    ApplyResult result;
    for (const DeviceCommand& command : commands) {
        const CommandResult sent = SendDeviceCommand(command);
        if (sent != CommandResult::Acknowledged) {
            result.Failed = command;
            result.FailedAs = sent;
            qCInfo(lcDevice, "command 0x%02X %s after %d acknowledged", command[0],
                   CommandResultName(sent), result.CommandsAcknowledged);
            return result;
        }
        ++result.CommandsAcknowledged;
    }
    result.Complete = true;
    return result;
}

ApplyResult DeviceLink::SendProfile(const MouseProfile& profile, int32_t dpiIndicator,
                                    ProfileSend how, LevelRecord record) {
    // Checked before anything is sent, so no stream goes out half-formed.
    if (auto problem = CheckButtonSlots(profile)) {
        return Refuse(std::move(*problem));
    }
    emit BusyChanged(true);
    ProfileCommandGroups groups = BuildProfileGroups(profile, dpiIndicator);
    // The list is made before SendAll because the first command sent clears onMouse_. Without a
    // known upload, ChangesOnly falls back to the whole sequence.
    const std::vector<DeviceCommand> commands = how == ProfileSend::ChangesOnly && onMouse_
                                                    ? ChangedCommands(*onMouse_, groups)
                                                    : JoinedCommands(groups);
    const ApplyResult result = SendAll(commands);
    // After a failure onMouse_ stays empty, so the next ChangesOnly send is whole. The full groups
    // are kept even if only some were sent, since the mouse already held the others.
    if (result.Complete) {
        onMouse_ = std::move(groups);
    }
    // The sequence ends with the level in use: the mouse is on it now, as if it had said so,
    // and the next load must not bring back the level it was on before.
    const int level = LevelInUse(profile);
    if (result.Complete && record == LevelRecord::Transient) {
        context_.TransientCpiLevel = level;
    } else if (result.Complete && level != context_.Settings.ActiveCpiLevel) {
        RecordActiveCpiLevel(level);
    }
    qCDebug(lcDevice, "profile sent: %s, %d of %zu commands acknowledged",
            result.Complete ? "complete" : "incomplete", result.CommandsAcknowledged,
            commands.size());
    emit BusyChanged(false);
    return result;
}

}  // namespace vantrel
