#include "core/rules/ProfileFollower.h"

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

ProfileFollower::ProfileFollower(int userProfile, FollowerOptions options)
    : options_(options), user_(userProfile), onMouse_(userProfile) {}

void ProfileFollower::SetRules(RuleSet rules) {
    rules_ = std::move(rules);
    dirty_ = true;
}

void ProfileFollower::SetUserProfile(int profile) {
    user_ = profile;
    dirty_ = true;
}

bool ProfileFollower::Ignores(const FocusedWindow& window) const {
    return window.Role == WindowRole::Shell ||
           (options_.OwnPid != 0 && window.Pid == options_.OwnPid);
}

bool ProfileFollower::SameApplication(const FocusedWindow& a, const FocusedWindow& b) const {
    if (!a.AppId.empty() || !b.AppId.empty()) {
        return SameTextIgnoringCase(a.AppId, b.AppId);
    }
    if (a.Pid != 0 || b.Pid != 0) {
        return a.Pid == b.Pid;
    }
    return a.Title == b.Title;
}

void ProfileFollower::FocusChanged(const FocusedWindow& window, FollowerClock now) {
    if (Ignores(window)) {
        return;
    }
    if (held_ && !(heldIn_ && SameApplication(*heldIn_, window))) {
        held_ = false;
    }
    // A window that retitles itself all the time (a counter in a game's title) must not keep
    // postponing the switch: within one application a pending wait stands.
    const bool sameApplication = focus_ && SameApplication(*focus_, window);
    focus_ = window;
    if (!sameApplication || !settlesAt_) {
        settlesAt_ = now + options_.DebounceMs;
    }
    dirty_ = true;
}

void ProfileFollower::ChosenByHand(int profile) {
    user_ = profile;
    onMouse_ = profile;
    // A hand choice sends the profile's pointer settings too.
    pointerTouched_ = false;
    held_ = true;
    heldIn_ = focus_;
    settlesAt_.reset();
    dirty_ = false;
}

void ProfileFollower::MouseHolds(int profile) {
    onMouse_ = profile;
    dirty_ = true;
}

FollowerSend ProfileFollower::Wanted() const {
    if (!held_ && rules_.Enabled && focus_) {
        if (const FocusRule* rule = rules_.FirstMatch(*focus_)) {
            return {rule->Profile, rule->IncludePointer};
        }
    }
    return {user_, false};
}

bool ProfileFollower::Following() const {
    return onMouse_ && *onMouse_ != user_;
}

std::optional<FollowerSend> ProfileFollower::Poll(FollowerClock now, bool busy) {
    if (!dirty_ || sending_ || busy || (settlesAt_ && now < *settlesAt_)) {
        return std::nullopt;
    }
    dirty_ = false;
    settlesAt_.reset();
    FollowerSend wanted = Wanted();
    if (onMouse_ == wanted.Profile) {
        return std::nullopt;
    }
    // Back on the user's own profile, the desktop gets the user's pointer settings back.
    if (wanted.Profile == user_ && pointerTouched_) {
        wanted.IncludePointer = true;
    }
    sending_ = true;
    sent_ = wanted;
    return wanted;
}

void ProfileFollower::SendFinished(bool complete) {
    if (!sending_ || !sent_) {
        return;
    }
    sending_ = false;
    // What a half-taken profile left on the mouse is unknown: anything is sent again, but only
    // once something changes, so a mouse that does not answer is not sent to in a loop.
    onMouse_ = complete ? std::optional<int>(sent_->Profile) : std::nullopt;
    if (sent_->IncludePointer) {
        pointerTouched_ = sent_->Profile != user_;
    }
    sent_.reset();
}

std::optional<FollowerClock> ProfileFollower::NextDue() const {
    if (!dirty_ || sending_) {
        return std::nullopt;
    }
    return settlesAt_.value_or(0);
}

}  // namespace vantrel
