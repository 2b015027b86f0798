/*
 * Passes the rules window's questions and saves straight to the follower, and wires the follower's
 * signals to the window's Refresh so that it keeps up with changes.
 */
#include "ui/FollowerRulesHost.h"

namespace vantrel {

RulesDialog* FollowerRulesHost::OpenWindow() {
    // Asked before Open, which fills window_: only a new window is connected, as a second set of
    // connections would refresh it twice per signal.
    const bool made = window_.isNull();
    RulesDialog* window = RulesDialog::Open(*this, window_);
    if (made) {
        // The window is the context: its connections end with it.
        QObject::connect(&follower_, &FocusFollower::RulesChanged, window, &RulesDialog::Refresh);
        QObject::connect(&follower_, &FocusFollower::FocusedChanged, window, &RulesDialog::Refresh);
        // Without a focus source the other two signals still refresh the window.
        if (FocusSource* source = follower_.Source()) {
            QObject::connect(source, &FocusSource::StatusChanged, window, &RulesDialog::Refresh);
        }
    }
    return window;
}

RuleSet FollowerRulesHost::Rules() const {
    return follower_.Rules();
}

bool FollowerRulesHost::SaveRules(const RuleSet& rules) {
    return follower_.SaveRules(rules);
}

std::vector<FocusedWindow> FollowerRulesHost::Recent() const {
    return {follower_.Recent().begin(), follower_.Recent().end()};
}

std::optional<FocusedWindow> FollowerRulesHost::Focused() const {
    return follower_.Focused();
}

FocusSourceStatus FollowerRulesHost::SourceStatus() const {
    return follower_.SourceStatus();
}

std::string FollowerRulesHost::RulesProblem() const {
    return follower_.RulesProblem();
}

}  // namespace vantrel
