/*
 * Linear search where the first matching rule wins; the pointer form points into Rules, so
 * changing that vector can leave it dangling.
 */
#include "core/rules/RuleSet.h"

namespace vantrel {

std::optional<std::size_t> RuleSet::FirstMatchIndex(const FocusedWindow& window) const {
    for (std::size_t i = 0; i < Rules.size(); ++i) {
        if (Rules[i].Matches(window)) {
            return i;
        }
    }
    return std::nullopt;
}

const FocusRule* RuleSet::FirstMatch(const FocusedWindow& window) const {
    const auto index = FirstMatchIndex(window);
    return index ? &Rules[*index] : nullptr;
}

}  // namespace vantrel
