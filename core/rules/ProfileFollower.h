#pragma once

// Decides when the mouse follows the focused application onto another profile. Fed with timed
// events and asked what to send; it sends nothing itself, so a table of events shows every
// decision.
//
// - A switch waits until focus stayed DebounceMs on one application: Alt-Tab through several
//   windows costs at most one apply.
// - The profile already on the mouse is never sent again.
// - The program's own windows and the desktop shell switch nothing.
// - No rule matches: the user's own profile (the one chosen in the window) comes back.
// - A profile chosen by hand holds until focus moves to another application.
// - Focus that changes while a profile is being sent leaves one final target, never a chain.

#include <cstdint>
#include <optional>

#include "core/rules/RuleSet.h"

namespace vantrel {

using FollowerClock = int64_t;  // milliseconds, any origin

struct FollowerOptions {
    int DebounceMs = 300;
    int64_t OwnPid = 0;  // the program's own windows; 0: none known
};

// What to send: a profile, and whether its rule takes the pointer settings along.
struct FollowerSend {
    int Profile = 0;
    bool IncludePointer = false;
    bool operator==(const FollowerSend&) const = default;
};

class ProfileFollower {
public:
    ProfileFollower(int userProfile, FollowerOptions options = {});

    void SetRules(RuleSet rules);
    const RuleSet& Rules() const { return rules_; }
    // The user's own profile changed without being sent by hand (start-up, a reload).
    void SetUserProfile(int profile);

    void FocusChanged(const FocusedWindow& window, FollowerClock now);
    // A profile was sent by the window, the tray, the bus or vantrel-ctl: it is the user's own
    // and on the mouse, and holds while focus stays on the application it was chosen in.
    void ChosenByHand(int profile);
    // The program put a profile on the mouse without the user choosing it (sent again after a
    // reconnect): focus decides again what belongs there.
    void MouseHolds(int profile);

    // The profile to send now, if any; the caller sends it and calls SendFinished. Nothing is
    // asked while busy (a send of the follower's own or anyone else's is running).
    std::optional<FollowerSend> Poll(FollowerClock now, bool busy);
    void SendFinished(bool complete);
    // When Poll has something to say next without a new event; nothing: wait for one.
    std::optional<FollowerClock> NextDue() const;

    // The program's own windows and the desktop shell: focus on them changes nothing.
    bool Ignores(const FocusedWindow& window) const;
    int UserProfile() const { return user_; }
    // The profile the mouse is on as far as the follower knows; nothing after a failed send.
    std::optional<int> OnMouse() const { return onMouse_; }
    // The profile focus asks for now (the user's own when no rule matches).
    FollowerSend Wanted() const;
    bool Following() const;  // the mouse is on a rule's profile, not the user's
    // A rule's pointer settings are on the desktop.
    bool PointerTouched() const { return pointerTouched_; }

private:
    bool SameApplication(const FocusedWindow& a, const FocusedWindow& b) const;

    FollowerOptions options_;
    RuleSet rules_;
    int user_;
    std::optional<int> onMouse_;
    std::optional<FocusedWindow> focus_;
    // The application a hand choice was made in; the choice holds while it keeps focus.
    std::optional<FocusedWindow> heldIn_;
    bool held_ = false;
    std::optional<FollowerClock> settlesAt_;  // focus last moved; a switch waits for this
    // Something changed since the last decision; a failed send is not tried again until then.
    bool dirty_ = false;
    bool sending_ = false;
    std::optional<FollowerSend> sent_;
    bool pointerTouched_ = false;  // a rule's pointer settings are on the desktop
};

}  // namespace vantrel
