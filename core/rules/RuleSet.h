#pragma once

// The ordered rules of the profile that follows the application, with their master switch.

#include <optional>
#include <vector>

#include "core/rules/FocusRule.h"

namespace vantrel {

struct RuleSet {
    bool Enabled = true;  // with no rules nothing follows anyway
    std::vector<FocusRule> Rules;

    // The first rule that matches, whatever the master switch says.
    const FocusRule* FirstMatch(const FocusedWindow& window) const;
    std::optional<std::size_t> FirstMatchIndex(const FocusedWindow& window) const;

    bool operator==(const RuleSet&) const = default;
};

}  // namespace vantrel
