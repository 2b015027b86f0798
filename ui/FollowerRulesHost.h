#pragma once

// The running program's follower as the rules window's host: the window reads and saves the
// rules the follower uses, and offers the applications it saw.

#include <QPointer>

#include "session/FocusFollower.h"
#include "ui/RulesDialog.h"
#include "ui/RulesDialogHost.h"

namespace vantrel {

class FollowerRulesHost : public RulesDialogHost {
public:
    explicit FollowerRulesHost(FocusFollower& follower) : follower_(follower) {}

    // Shows the one rules window over the follower, raised when it is open already, and keeps
    // it up to date with the rules, the focus and the focus source.
    RulesDialog* OpenWindow();
    // The open window; null when it is closed.
    RulesDialog* Window() const { return window_; }

    RuleSet Rules() const override;
    bool SaveRules(const RuleSet& rules) override;
    std::vector<FocusedWindow> Recent() const override;
    std::optional<FocusedWindow> Focused() const override;
    FocusSourceStatus SourceStatus() const override;
    std::string RulesProblem() const override;

private:
    FocusFollower& follower_;
    QPointer<RulesDialog> window_;
};

}  // namespace vantrel
