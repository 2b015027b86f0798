#pragma once

#include <optional>

#include "core/rules/FocusedWindow.h"
#include "desktop/FocusSource.h"

namespace vantrel {

// What the Focus interface asks of the program that follows the focused application: the
// source's state, the window and profile the follower holds, and where a compositor's report
// goes. The program calls FocusAdaptor::Refresh (or BusService::RefreshFocus) when any of the
// first three changes.
class FocusHost {
public:
    virtual FocusSourceStatus Status() const = 0;
    virtual std::optional<FocusedWindow> Focused() const = 0;
    // The profile a rule put on the mouse, 0..4; nothing while the user's own is on it.
    virtual std::optional<int> FollowedProfile() const = 0;
    // A window the compositor's script reported, from a caller the adaptor accepted.
    virtual void ReportFocus(const FocusedWindow& window) = 0;

protected:
    ~FocusHost() = default;
};

}  // namespace vantrel
