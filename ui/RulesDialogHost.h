#pragma once

// What the rules window needs of the running program: the rules as saved, a way to save them,
// the applications seen with focus and how focus is learnt. The program's follower stands behind
// it; tests give one of their own.

#include <optional>
#include <string>
#include <vector>

#include "core/rules/FocusedWindow.h"
#include "core/rules/RuleSet.h"
#include "desktop/FocusSource.h"

namespace vantrel {

class RulesDialogHost {
public:
    virtual ~RulesDialogHost() = default;

    // The rules in use, as their file holds them.
    virtual RuleSet Rules() const = 0;
    // Saves and follows the rules; false when they could not be saved (the old ones stay).
    virtual bool SaveRules(const RuleSet& rules) = 0;
    // Applications seen with focus, the latest first, none of the program's own windows.
    virtual std::vector<FocusedWindow> Recent() const = 0;
    virtual std::optional<FocusedWindow> Focused() const = 0;
    virtual FocusSourceStatus SourceStatus() const = 0;
    // Why the rules file could not be read at the last load; empty when it could.
    virtual std::string RulesProblem() const = 0;
};

}  // namespace vantrel
