#pragma once

// focus-rules.ini: the rules of the profile that follows the application, in the state folder.
//
//   [Rules]
//   Enabled=1
//   [Rule1]
//   Field=class            class | instance | title | executable
//   Match=equals           equals | prefix | contains | glob
//   Pattern="xterm"        quoted, with \" \\ \n \r \t escapes; an unquoted value is trimmed
//   IgnoreCase=1           0 | 1, default 1
//   Profile=3              1..5
//   IncludePointer=0       0 | 1, default 0
//
// Rules apply in the order of their numbers. Sections and keys are compared without case. The
// file is damaged, and read as a whole or not at all, when it holds: a line that is no section,
// key or comment; a section other than [Rules] and [RuleN]; a section or key twice; a key the
// section does not know; a missing Field, Match, Pattern or Profile; an unknown field or match; an
// empty pattern; a profile outside 1..5; a 0/1 key with another value; numbers that do not run
// 1, 2, 3... without a gap; more than kMaxRulesFileBytes. A damaged file is moved aside so the
// user's work is kept and the program runs without rules.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/rules/RuleSet.h"

namespace vantrel {

inline constexpr std::size_t kMaxRulesFileBytes = 1 << 20;

// The file's text for rules; FocusRule::Profile 0..4 is written 1..5.
std::string FormatRulesFile(const RuleSet& rules);

// The rules of a file's text, or nothing with problem saying what is wrong (first fault only).
std::optional<RuleSet> ParseRulesFile(std::string_view text, std::string& problem);

struct RulesFileLoad {
    RuleSet Rules;  // empty and enabled when the file is missing or could not be used
    // Why the file could not be used; empty when it was read or does not exist.
    std::string Problem;
    // Where a damaged file was moved; empty when nothing was moved.
    std::filesystem::path KeptAs;
};

// Reads the file; a damaged one is renamed to "FILE.damaged-YYYYMMDD-HHMMSS" (local time of now,
// with "-2", "-3"... when that name is taken: an earlier copy is never replaced).
RulesFileLoad LoadRulesFile(
    const std::filesystem::path& file,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Writes the file atomically; false with error set when it cannot, the old file left as it was.
bool SaveRulesFile(const std::filesystem::path& file, const RuleSet& rules, std::error_code& error);

}  // namespace vantrel
