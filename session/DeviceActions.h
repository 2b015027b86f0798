#pragma once

// What a program outside the window may ask of the mouse: put it on a profile or on a CPI level,
// or step to the next or previous one. The session bus and vantrel-ctl both call these, so both
// refuse and report the same way. Profiles and levels are counted from 0 here.

#include <optional>
#include <string>
#include <string_view>

#include "session/Session.h"

namespace vantrel {

// How an action ended; every caller maps it the same way (the bus to its error names).
enum class ActionStatus { Done, NotConnected, Busy, InvalidArgument, NotAcknowledged };
inline constexpr int kActionStatusCount = 5;

// "Done", "NotConnected", ... as the bus's error names end.
std::string_view ActionStatusName(ActionStatus status);
std::optional<ActionStatus> ActionStatusFromName(std::string_view name);

struct ActionResult {
    ActionStatus Status = ActionStatus::Done;
    // Why, in plain English, counted from 1 as the user counts; empty when done.
    std::string Message;
    bool Done() const { return Status == ActionStatus::Done; }
};

// Which way Next and Previous step, wrapping around.
enum class Step { Next, Previous };

class DeviceActions {
public:
    explicit DeviceActions(Session& session) : session_(session) {}

    // What Apply in the window does for a chosen profile: it becomes the current and the device
    // profile, everything is saved and the profile is sent.
    ActionResult SwitchProfile(int index);
    ActionResult StepProfile(Step step);
    // A level of the device profile that is switched on.
    ActionResult SetCpiLevel(int level);
    ActionResult StepCpiLevel(Step step);

    // The level the mouse is on: the last one it reported or was sent, else the device
    // profile's.
    int ActiveCpiLevel() const;
    // Busy while a profile or a level is being sent; nothing otherwise. Bringing up the window,
    // which reloads the profiles, is refused then too.
    std::optional<ActionResult> BusyRefusal() const;

private:
    // Why the mouse cannot be changed now; nothing when it can.
    std::optional<ActionResult> Refusal() const;

    Session& session_;
};

}  // namespace vantrel
