#pragma once

// One rule of the profile that follows the application: when a field of the focused window
// matches the pattern, the mouse takes the profile.

#include <optional>
#include <string>
#include <string_view>

#include "core/rules/FocusedWindow.h"

namespace vantrel {

enum class RuleField { AppId, Instance, Title, Executable };
enum class RuleMatch { Equals, Prefix, Contains, Glob };

struct FocusRule {
    RuleField Field = RuleField::AppId;
    RuleMatch Match = RuleMatch::Equals;
    std::string Pattern;
    bool IgnoreCase = true;
    int Profile = 0;  // 0..4
    // The rule's profile sets the desktop's pointer settings too.
    bool IncludePointer = false;

    // An empty pattern matches nothing. The executable matches by its full path or its file
    // name.
    bool Matches(const FocusedWindow& window) const;

    bool operator==(const FocusRule&) const = default;
};

// "class", "instance", "title", "executable": the words of the rules file and vantrel-ctl.
std::string_view RuleFieldName(RuleField field);
std::optional<RuleField> RuleFieldFromName(std::string_view name);
// "equals", "prefix", "contains", "glob".
std::string_view RuleMatchName(RuleMatch match);
std::optional<RuleMatch> RuleMatchFromName(std::string_view name);

// Shell-style: * any run, ? one character, [abc] [a-z] [!a] one of a set; no escapes. Byte-wise,
// so a multi-byte character counts as several for ?.
bool GlobMatches(std::string_view pattern, std::string_view text);

}  // namespace vantrel
