/*
 * Turns requests to switch or step profiles and CPI levels into calls on the Session, and their
 * outcome into a status with a message. The range, the receiver and the busy flag are checked
 * before anything is changed, so a request refused for one of them leaves no trace. The step
 * actions work out a target index and hand it to SwitchProfile or SetCpiLevel, which do the
 * sending. Indexes count from 0; only the message text counts from 1.
 */
#include "session/DeviceActions.h"

#include <array>

#include "device/DeviceProtocol.h"

namespace vantrel {

namespace {

constexpr std::array<std::string_view, kActionStatusCount> kStatusNames = {
    "Done", "NotConnected", "Busy", "InvalidArgument", "NotAcknowledged"};
// Catches a status added at the end without raising the count. A name left out of the table would
// still compile, as an empty string.
static_assert(static_cast<int>(ActionStatus::NotAcknowledged) + 1 == kActionStatusCount);

std::string Counted(int index) {
    return std::to_string(index + 1);
}

ActionResult Failed(ActionStatus status, std::string message) {
    return {status, std::move(message)};
}

// count is the number of valid indexes: profile index 5 of 5 gives "profile 6 is outside 1..5".
ActionResult OutOfRange(const char* what, int index, int count) {
    return Failed(ActionStatus::InvalidArgument, std::string(what) + " " + Counted(index) +
                                                     " is outside 1.." + Counted(count - 1));
}

// The index one step away from index among count, wrapping around.
int Stepped(int index, Step step, int count) {
    // Adding count - 1 steps back without a negative operand for %: with 5 profiles, previous from
    // 0 is (0 + 4) % 5 = 4.
    return (index + (step == Step::Next ? 1 : count - 1)) % count;
}

// Impossible is tested first because nothing was sent then; past it, an incomplete result has to
// carry Failed, which the message reads.
ActionResult FromApply(const ApplyResult& result, int index) {
    if (result.Impossible) {
        return Failed(ActionStatus::InvalidArgument,
                      "profile " + Counted(index) + " cannot go to the mouse: " +
                          DescribeFieldProblem(*result.Impossible) + "; nothing was sent");
    }
    if (!result.Complete) {
        return Failed(ActionStatus::NotAcknowledged,
                      "the mouse did not take command " + std::to_string((*result.Failed)[0]) +
                          " of profile " + Counted(index) + ": " +
                          CommandResultName(result.FailedAs) + "; " +
                          std::to_string(result.CommandsAcknowledged) + " acknowledged before it");
    }
    return {};
}

}  // namespace

std::string_view ActionStatusName(ActionStatus status) {
    return kStatusNames.at(static_cast<std::size_t>(status));
}

std::optional<ActionStatus> ActionStatusFromName(std::string_view name) {
    for (int i = 0; i < kActionStatusCount; ++i) {
        if (kStatusNames.at(i) == name) {
            return static_cast<ActionStatus>(i);
        }
    }
    return std::nullopt;
}

std::optional<ActionResult> DeviceActions::Refusal() const {
    if (!session_.IsReceiverConnected()) {
        return Failed(ActionStatus::NotConnected, "no receiver is connected");
    }
    return BusyRefusal();
}

std::optional<ActionResult> DeviceActions::BusyRefusal() const {
    if (session_.Bank().Busy) {
        return Failed(ActionStatus::Busy, "a profile is being sent to the mouse; try again");
    }
    return std::nullopt;
}

ActionResult DeviceActions::SwitchProfile(int index) {
    if (index < 0 || index >= kProfileCount) {
        return OutOfRange("profile", index, kProfileCount);
    }
    if (auto refused = Refusal()) {
        return *refused;
    }
    // Selecting comes after the refusals, so a refused switch leaves the current profile alone,
    // and before the apply, which sends the current profile.
    session_.SelectProfile(index);
    return FromApply(session_.ApplyProfile(DeviceProfileUpdate::MakeCurrent), index);
}

ActionResult DeviceActions::StepProfile(Step step) {
    // Steps from the device profile, which may differ from the one selected in the window.
    return SwitchProfile(Stepped(session_.Bank().Index.Device, step, kProfileCount));
}

ActionResult DeviceActions::SetCpiLevel(int level) {
    if (level < 0 || level >= kCpiLevelCount) {
        return OutOfRange("level", level, kCpiLevelCount);
    }
    if (auto refused = Refusal()) {
        return *refused;
    }
    const ProfileBank& bank = session_.Bank();
    if (!bank.Device().Cpi(level).Enabled) {
        return Failed(ActionStatus::InvalidArgument, "level " + Counted(level) + " of profile " +
                                                         Counted(bank.Index.Device) +
                                                         " is switched off");
    }
    const CommandResult sent = session_.SendDeviceCpiLevel(level);
    if (sent != CommandResult::Acknowledged) {
        return Failed(
            ActionStatus::NotAcknowledged,
            "the mouse did not take level " + Counted(level) + ": " + CommandResultName(sent));
    }
    return {};
}

ActionResult DeviceActions::StepCpiLevel(Step step) {
    // Checked before the search, so that a missing receiver is reported as such and not as a lack
    // of levels.
    if (auto refused = Refusal()) {
        return *refused;
    }
    const MouseProfile& device = session_.Bank().Device();
    int level = ActiveCpiLevel();
    // The last of the kCpiLevelCount tries comes back to the starting level, so when that is the
    // only one switched on it is sent again.
    for (int tried = 0; tried < kCpiLevelCount; ++tried) {
        level = Stepped(level, step, kCpiLevelCount);
        if (device.Cpi(level).Enabled) {
            return SetCpiLevel(level);
        }
    }
    return Failed(
        ActionStatus::InvalidArgument,
        "no level of profile " + Counted(session_.Bank().Index.Device) + " is switched on");
}

int DeviceActions::ActiveCpiLevel() const {
    // A value outside the valid levels counts as no report, and the device profile's own level is
    // used.
    const int reported = session_.Settings().ActiveCpiLevel;
    return reported >= 0 && reported < kCpiLevelCount ? reported
                                                      : LevelInUse(session_.Bank().Device());
}

}  // namespace vantrel
