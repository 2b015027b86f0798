/*
 * Checks how one rule judges a window, how a glob judges a text, and how a set picks among its
 * rules. The table tests hold their cases as data: each row becomes one test that makes the match
 * and compares the answer with the row's Expected. The window tests share the one made by
 * Window(), so their expected values only make sense next to its strings.
 */
#include "core/rules/FocusRule.h"

#include <gtest/gtest.h>

#include "core/rules/RuleSet.h"

namespace vantrel {
namespace {

// The mixed case lets the same text tell matching with case from matching without. A changed
// string here can change the answers in the RuleMatchTest table and the index in RuleSetTest.
FocusedWindow Window() {
    return {.AppId = "Firefox-ESR",
            .Instance = "Navigator",
            .Title = "Mozilla Firefox — Résumé",
            .Executable = "/usr/lib/firefox-esr/firefox-esr",
            .Pid = 42};
}

struct RuleCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and hold no spaces or dashes.
    const char* Name;
    RuleField Field;
    RuleMatch Match;
    const char* Pattern;
    bool IgnoreCase;
    bool Expected;
};

class RuleMatchTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleMatchTest, MatchesTheFieldItNames) {
    const RuleCase& c = GetParam();
    const FocusRule rule{
        .Field = c.Field, .Match = c.Match, .Pattern = c.Pattern, .IgnoreCase = c.IgnoreCase};
    EXPECT_EQ(rule.Matches(Window()), c.Expected);
}

// An Executable rule may fit the full path or its last part: "firefox-esr" equals the file name,
// "firefox" equals neither. The set row needs the full path, since its pattern holds a slash, and
// its star runs across the earlier slashes. A glob must cover the whole text: "*fox" fails because
// "-ESR" is left over.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleMatchTest,
    ::testing::Values(
        RuleCase{"ClassEqualsIgnoringCase", RuleField::AppId, RuleMatch::Equals, "firefox-esr",
                 true, true},
        RuleCase{"ClassEqualsWithCase", RuleField::AppId, RuleMatch::Equals, "firefox-esr", false,
                 false},
        RuleCase{"ClassPrefixIsNotEquals", RuleField::AppId, RuleMatch::Equals, "firefox", true,
                 false},
        RuleCase{"ClassPrefix", RuleField::AppId, RuleMatch::Prefix, "fire", true, true},
        RuleCase{"InstanceNotClass", RuleField::Instance, RuleMatch::Equals, "firefox-esr", true,
                 false},
        RuleCase{"Instance", RuleField::Instance, RuleMatch::Equals, "navigator", true, true},
        RuleCase{"TitleContainsUtf8", RuleField::Title, RuleMatch::Contains, "Résumé", false, true},
        RuleCase{"TitleContainsMiss", RuleField::Title, RuleMatch::Contains, "Chromium", true,
                 false},
        RuleCase{"ExecutableByFullPath", RuleField::Executable, RuleMatch::Equals,
                 "/usr/lib/firefox-esr/firefox-esr", false, true},
        RuleCase{"ExecutableByFileName", RuleField::Executable, RuleMatch::Equals, "firefox-esr",
                 false, true},
        RuleCase{"ExecutableFolderIsNoName", RuleField::Executable, RuleMatch::Equals, "firefox",
                 false, false},
        RuleCase{"GlobStar", RuleField::AppId, RuleMatch::Glob, "fire*esr", true, true},
        RuleCase{"GlobWholeText", RuleField::AppId, RuleMatch::Glob, "fire*", true, true},
        RuleCase{"GlobIsAnchored", RuleField::AppId, RuleMatch::Glob, "*fox", true, false},
        RuleCase{"GlobSetOnExecutable", RuleField::Executable, RuleMatch::Glob, "*/firefox-[e]sr",
                 false, true},
        RuleCase{"EmptyPatternMatchesNothing", RuleField::Title, RuleMatch::Contains, "", true,
                 false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct GlobCase {
    const char* Pattern;
    const char* Text;
    bool Expected;
};

class GlobTest : public ::testing::TestWithParam<GlobCase> {};

TEST_P(GlobTest, MatchesAsAShellWould) {
    const GlobCase& c = GetParam();
    EXPECT_EQ(GlobMatches(c.Pattern, c.Text), c.Expected) << c.Pattern << " ~ " << c.Text;
}

// A closing bracket right after the opening one is a member of the set, so "[]]" fits "]"; a set
// that is never closed is plain text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, GlobTest,
    ::testing::Values(GlobCase{"*", "", true}, GlobCase{"?", "", false},
                      GlobCase{"a?c", "abc", true}, GlobCase{"a*b*c", "aXXbYYc", true},
                      GlobCase{"a*b*c", "aXXbYY", false}, GlobCase{"*.exe", "game.exe", true},
                      GlobCase{"*.exe", "game.exe.txt", false}, GlobCase{"[a-c]x", "bx", true},
                      GlobCase{"[!a-c]x", "bx", false}, GlobCase{"[!a-c]x", "dx", true},
                      GlobCase{"[]]", "]", true}, GlobCase{"[abc", "[abc", true},
                      GlobCase{"**a", "a", true},
                      // A hostile pattern ends quickly instead of backtracking without end.
                      GlobCase{"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                               false}));

TEST(RuleSetTest, TheFirstMatchingRuleWins) {
    RuleSet rules;
    // The second rule gives no IgnoreCase and still has to fit "Firefox-ESR" with "fire", so the
    // default must ignore case. The last rule would fit as well and shows that order decides.
    rules.Rules = {
        {.Field = RuleField::Title,
         .Match = RuleMatch::Contains,
         .Pattern = "Chromium",
         .Profile = 1},
        {.Field = RuleField::AppId, .Match = RuleMatch::Prefix, .Pattern = "fire", .Profile = 2},
        {.Field = RuleField::AppId, .Match = RuleMatch::Glob, .Pattern = "*", .Profile = 4}};
    ASSERT_NE(rules.FirstMatch(Window()), nullptr);
    EXPECT_EQ(rules.FirstMatch(Window())->Profile, 2);
    EXPECT_EQ(rules.FirstMatchIndex(Window()), 1u);
    // GlobMatches("*", "") is true, yet the star rule must not take a window whose class is empty.
    EXPECT_EQ(rules.FirstMatchIndex(FocusedWindow{}), std::nullopt);
}

TEST(RuleNamesTest, EveryFieldAndMatchHasAWordThatReadsBack) {
    // The lists are written by hand: a new enumerator is tested only once it is added here.
    for (RuleField field :
         {RuleField::AppId, RuleField::Instance, RuleField::Title, RuleField::Executable}) {
        EXPECT_EQ(RuleFieldFromName(RuleFieldName(field)), field);
    }
    for (RuleMatch match :
         {RuleMatch::Equals, RuleMatch::Prefix, RuleMatch::Contains, RuleMatch::Glob}) {
        EXPECT_EQ(RuleMatchFromName(RuleMatchName(match)), match);
    }
    EXPECT_EQ(RuleFieldFromName("Class"), std::nullopt);
    EXPECT_EQ(RuleMatchFromName("regex"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
