#include "device/DeviceLink.h"

#include <QThread>

namespace vantrel {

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
    battery_.RefreshBatteryDisplay = [this] { CallHook(Hooks.RefreshBatteryDisplay); };
    connect(&receiver_, &ReceiverLink::DevicesChanged, this, &DeviceLink::HandleDeviceChange);
    connect(&receiver_, &ReceiverLink::ReportReceived, this, &DeviceLink::HandleInputReport);
}

void DeviceLink::HandleDeviceChange() {
    if (!context_.DeviceEventsEnabled || context_.Terminating) {
        return;
    }
    if (receiver_.IsHeld() && !receiver_.HeldDeviceStillPlugged()) {
        receiver_.CheckIn();
        battery_.SetChargingAnimation(false);
        CallHook(Hooks.UpdateConnectionIndicators);
        CallHook(Hooks.CloseMainWindow);
    }
    if (!receiver_.IsHeld() && receiver_.CheckOut() && receiver_.IsReceiverConnected()) {
        battery_.SetChargingAnimation(false);
        battery_.ResetBatteryReading();
        QThread::msleep(kArrivalSettleMs);
        CallHook(Hooks.UpdateConnectionIndicators);
        CallHook(Hooks.ShowMainWindow, ShowOnFirstArrival, true);
        ShowOnFirstArrival = false;
        lostByError_ = false;
    }
    UpdatePolling();
}

void DeviceLink::HandleReceiverLost() {
    if (!context_.DeviceEventsEnabled || context_.Terminating || !receiver_.IsHeld()) {
        return;
    }
    // A node that failed a read but is still listed gets no notice when it works again: it is
    // looked for by polling, not at once, so a node that keeps failing cannot spin.
    lostByError_ = receiver_.HeldDeviceListed();
    receiver_.CheckIn();
    battery_.SetChargingAnimation(false);
    CallHook(Hooks.UpdateConnectionIndicators);
    CallHook(Hooks.CloseMainWindow);
    UpdatePolling();
}

void DeviceLink::UpdatePolling() {
    const bool wanted =
        !context_.Terminating && !receiver_.IsHeld() && (!backend_.Watching() || lostByError_);
    if (wanted && !pollTimer_.isActive()) {
        pollTimer_.start();
    } else if (!wanted) {
        pollTimer_.stop();
    }
}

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
        battery_.OnBatteryValue(data[kValue]);
    } else if (data[kKind] == report::kActiveCpiLevel) {
        OnActiveCpiLevel(data[kValue]);
    }
    channel_.OnReportData(data.data(), data.size());
}

void DeviceLink::OnActiveCpiLevel(uint8_t level) {
    if (context_.Bank.Busy || level >= kCpiLevelCount ||
        level == context_.Settings.ActiveCpiLevel) {
        return;
    }
    context_.Settings.ActiveCpiLevel = level;
    SaveActiveCpiLevel(context_.Files, context_.Settings);
    MouseProfile& device = context_.Bank.Device();
    if (device.SelectedCpiLevel() != level) {
        device.SetSelectedCpiLevel(level);
        if (context_.Bank.Index.Current == context_.Bank.Index.Device) {
            CallHook(Hooks.ShowCpiLevels);
        }
    }
}

bool DeviceLink::SendDeviceCommand(const DeviceCommand& command) {
    return channel_.SendDeviceCommand(command);
}

bool DeviceLink::SendCpiLevel(int level) {
    return SendDeviceCommand(
        BuildCpiLevelCommand(context_.Bank.Current(), level, context_.Settings.DpiIndicator));
}

bool DeviceLink::SendReportRateAndLighting() {
    return SendDeviceCommand(BuildRateAndLightingCommand(context_.Bank.Current()));
}

bool DeviceLink::UploadButton(int button) {
    ApplyResult ignored;
    return SendAll(BuildButtonCommands(context_.Bank.Current(), button), ignored);
}

bool DeviceLink::SendAll(const std::vector<DeviceCommand>& commands, ApplyResult& result) {
    for (const DeviceCommand& command : commands) {
        if (!SendDeviceCommand(command)) {
            result.Failed = command;
            return false;
        }
        ++result.CommandsAcknowledged;
    }
    return true;
}

ApplyResult DeviceLink::ApplyProfileToDevice(bool updateDeviceProfile) {
    ProfileBusy busy(context_.Bank.Busy);
    CallHook(Hooks.SetUiEnabled, false);
    if (updateDeviceProfile) {
        SetDeviceProfile(context_.Files, context_.Settings, context_.Bank.Index, -1);
    }
    CallHook(Hooks.ApplyPointerSettings, context_.Bank.Current());
    context_.Store.SaveProfiles(-1);

    const MouseProfile& profile = context_.Bank.Current();
    const int32_t indicator = context_.Settings.DpiIndicator;
    std::vector<DeviceCommand> sequence;
    for (int level = 0; level < kCpiLevelCount; ++level) {
        sequence.push_back(BuildCpiLevelCommand(profile, level, indicator));
    }
    sequence.push_back(BuildRateAndLightingCommand(profile));
    for (int button = 0; button < kButtonCount; ++button) {
        const auto commands = BuildButtonCommands(profile, button);
        sequence.insert(sequence.end(), commands.begin(), commands.end());
    }
    // The level in use goes last, so the mouse ends on it. A record naming no level (damaged
    // but checksummed) ends on the first one rather than reading past the level table.
    const int inUse = profile.SelectedCpiLevel() < kCpiLevelCount ? profile.SelectedCpiLevel() : 0;
    sequence.push_back(BuildCpiLevelCommand(profile, inUse, indicator));

    ApplyResult result;
    result.Complete = SendAll(sequence, result);
    CallHook(Hooks.SetUiEnabled, true);
    return result;
}

}  // namespace vantrel
