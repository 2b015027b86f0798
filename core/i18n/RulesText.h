#pragma once

// Texts of the window that sets which profile each application gets, and of its tray item, in
// the five languages. UTF-8; "%1", "%2"... stand for the values the caller puts in.

#include <string_view>

namespace vantrel {

enum class RulesText {
    MenuItem,
    Title,
    Following,
    SourceWorking,  // %1: the source's name
    SourceMissing,  // %1: the source's name, %2: what is missing
    RulesList,
    ColumnField,
    ColumnMatch,
    ColumnPattern,
    ColumnProfile,
    ColumnIgnoreCase,
    ColumnPointer,
    FieldClass,
    FieldInstance,
    FieldTitle,
    FieldExecutable,
    MatchEquals,
    MatchPrefix,
    MatchContains,
    MatchGlob,
    ProfileNumber,  // %1: 1..5
    Add,
    Edit,
    Remove,
    Up,
    Down,
    AddFocused,
    AddRecent,
    NoRecent,
    Test,
    TestNoFocus,
    TestMatch,    // %1: the application, %2: the rule's number, %3: the profile
    TestNoMatch,  // %1: the application
    RuleTitle,
    IgnoreCase,
    IncludePointer,
    SaveFailed,
    Damaged,  // %1: what was wrong and where the file was put
    Close,
    Count
};

// The text in the selected language (SelectLanguageList).
std::string_view GetRulesText(RulesText text);

}  // namespace vantrel
