#pragma once

// A rule of the profile that follows the application, written in one line by the tests.

#include <string>

#include "core/rules/FocusRule.h"

namespace vantrel::test {

inline FocusRule MakeRule(RuleField field, RuleMatch match, std::string pattern, int profile,
                          bool ignoreCase = true, bool pointer = false) {
    return {.Field = field,
            .Match = match,
            .Pattern = std::move(pattern),
            .IgnoreCase = ignoreCase,
            .Profile = profile,
            .IncludePointer = pointer};
}

}  // namespace vantrel::test
