/*
 * Decides whether a focused window fits a rule, and translates the rule's field and match kinds to
 * and from their words. Matches picks the window text named by the rule, folds case on both sides
 * when asked, and hands the pair to TextMatches, which compares directly or goes through
 * GlobMatches. The glob matcher walks pattern and text together and leaves bracket sets to
 * MatchSet. Nothing here keeps state between calls.
 */
#include "core/rules/FocusRule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

namespace vantrel {

namespace {

// One table serves both directions, so a word written out reads back as the same value. An
// enumerator without a row would get an empty name and could not be read back.
constexpr std::array<std::pair<RuleField, std::string_view>, 4> kFieldNames = {{
    {RuleField::AppId, "class"},
    {RuleField::Instance, "instance"},
    {RuleField::Title, "title"},
    {RuleField::Executable, "executable"},
}};
constexpr std::array<std::pair<RuleMatch, std::string_view>, 4> kMatchNames = {{
    {RuleMatch::Equals, "equals"},
    {RuleMatch::Prefix, "prefix"},
    {RuleMatch::Contains, "contains"},
    {RuleMatch::Glob, "glob"},
}};

template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return name;
        }
    }
    return {};
}

// The comparison is exact, case included: "Title" is not "title" and gives no value.
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, std::string_view>, N>& table,
                            std::string_view name) {
    for (const auto& [entry, known] : table) {
        if (known == name) {
            return entry;
        }
    }
    return std::nullopt;
}

// ASCII only: application ids and classes are ASCII, and a byte-wise fold never breaks UTF-8.
std::string Folded(std::string_view text) {
    std::string folded(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// Compares bytes as they are; the caller has already folded both sides when case is to be ignored.
bool TextMatches(RuleMatch match, std::string_view pattern, std::string_view text) {
    switch (match) {
        case RuleMatch::Equals:
            return text == pattern;
        case RuleMatch::Prefix:
            return text.starts_with(pattern);
        case RuleMatch::Contains:
            return text.find(pattern) != std::string_view::npos;
        case RuleMatch::Glob:
            return GlobMatches(pattern, text);
    }
    return false;
}

// One bracket set at the start of pattern: whether c is in it and how long the set is; a set
// without its closing bracket is taken as a plain '['.
std::optional<std::size_t> MatchSet(std::string_view pattern, char c, bool& inSet) {
    std::size_t at = 1;
    const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated) {
        ++at;
    }
    bool found = false;
    const std::size_t first = at;
    // A closing bracket in first place is a member, not the end: "[]a]" holds ']' and 'a'.
    while (at < pattern.size() && (pattern[at] != ']' || at == first)) {
        // A '-' just before the closing bracket is an ordinary member, so "[a-]" holds 'a' and
        // '-'.
        const bool range =
            at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']';
        if (range) {
            found = found || (pattern[at] <= c && c <= pattern[at + 2]);
            at += 3;
        } else {
            found = found || pattern[at] == c;
            ++at;
        }
    }
    if (at >= pattern.size()) {
        return std::nullopt;
    }
    // For "[!a-c]" and 'd', nothing is found and the set is negated, so 'd' is in it; the returned
    // length is 6, closing bracket included.
    inSet = found != negated;
    return at + 1;
}

}  // namespace

std::string_view RuleFieldName(RuleField field) {
    return NameOf(kFieldNames, field);
}

std::optional<RuleField> RuleFieldFromName(std::string_view name) {
    return ValueOf(kFieldNames, name);
}

std::string_view RuleMatchName(RuleMatch match) {
    return NameOf(kMatchNames, match);
}

std::optional<RuleMatch> RuleMatchFromName(std::string_view name) {
    return ValueOf(kMatchNames, name);
}

// Only the last star needs a way back, since giving earlier stars the shortest run leaves the most
// text for the rest. With "a*bc" and "abbc", the star first takes nothing, 'c' fails on the second
// 'b', the star then takes one 'b' and the rest fits.
bool GlobMatches(std::string_view pattern, std::string_view text) {
    // Iterative with one backtrack point for the last star: linear enough for window titles and
    // never recursive on a hostile pattern.
    std::size_t p = 0;
    std::size_t t = 0;
    std::optional<std::size_t> starAt;
    std::size_t starText = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, or a '*' in the text would use up the star as an
        // ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starText = t;
            continue;
        }
        bool step = false;
        std::size_t length = 1;
        // With the pattern used up and text left over, step stays false, so the last star has to
        // take more or the match fails.
        if (p < pattern.size()) {
            if (pattern[p] == '?') {
                step = true;
            } else if (pattern[p] == '[') {
                bool inSet = false;
                if (auto setLength = MatchSet(pattern.substr(p), text[t], inSet)) {
                    step = inSet;
                    length = *setLength;
                } else {
                    step = text[t] == '[';
                }
            } else {
                step = pattern[p] == text[t];
            }
        }
        if (step) {
            p += length;
            ++t;
        } else if (starAt) {
            p = *starAt + 1;
            // The star's run grows by one character on each return, which is why the loop ends.
            t = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over match an empty rest, so "ab**" takes "ab"; any other leftover, as in "ab?",
    // fails.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool FocusRule::Matches(const FocusedWindow& window) const {
    // Without this, Prefix and Contains would accept every text, as an empty string is found in
    // all of them.
    if (Pattern.empty()) {
        return false;
    }
    const std::string pattern = IgnoreCase ? Folded(Pattern) : Pattern;
    auto test = [&](std::string_view text) {
        // A text the focus source left empty never matches, not even the glob "*".
        if (text.empty()) {
            return false;
        }
        // The folded copy lives until the whole expression is done, so the view passed on stays
        // valid.
        return IgnoreCase ? TextMatches(Match, pattern, Folded(text))
                          : TextMatches(Match, pattern, text);
    };
    switch (Field) {
        case RuleField::AppId:
            return test(window.AppId);
        case RuleField::Instance:
            return test(window.Instance);
        case RuleField::Title:
            return test(window.Title);
        case RuleField::Executable:
            // With Equals, "/usr/bin/foo" is matched by that path and by "foo" alone.
            return test(window.Executable) ||
                   test(std::filesystem::path(window.Executable).filename().string());
    }
    return false;
}

}  // namespace vantrel
