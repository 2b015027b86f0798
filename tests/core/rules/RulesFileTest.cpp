/*
 * Writes rule sets to a file and reads them back, and feeds the reader hand-written and damaged
 * texts. A load can end without rules in three ways: no file, which is no problem; a damaged file,
 * which is moved aside under a stamped name that the problem text gives; and an unreadable one,
 * which stays where it is. Tests that check the stamped name pass Moment() to the load, so that
 * the stamp comes out as kStamp.
 */
#include "core/rules/RulesFile.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/settings/AppSettings.h"
#include "support/FocusRules.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using std::chrono::system_clock;

using test::MakeRule;

// A moment whose local time-stamp the tests compute the same way the file does.
system_clock::time_point Moment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    // Months count from 0, so 2 gives the 03 in kStamp.
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    // Lets mktime find out whether summer time applies, so the hour is taken as local clock time
    // either way.
    local.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&local));
}
constexpr const char* kStamp = ".damaged-20260307-090503";

class RulesFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are set up in the order of their
    // declaration.
    std::filesystem::path file = dir / "focus-rules.ini";

    // Checks that neither step reports trouble, so callers compare only the rules. The
    // expectations do not stop the test: after a failed save the load still runs.
    RuleSet SaveAndLoad(const RuleSet& rules) {
        std::error_code error;
        EXPECT_TRUE(SaveRulesFile(file, rules, error)) << error.message();
        const RulesFileLoad load = LoadRulesFile(file);
        EXPECT_EQ(load.Problem, "");
        EXPECT_TRUE(load.KeptAs.empty());
        return load.Rules;
    }
};

TEST_F(RulesFileTest, EveryFieldMatchAndFlagComesBackInOrder) {
    RuleSet rules{.Enabled = false};
    int profile = 0;
    for (const RuleField field :
         {RuleField::AppId, RuleField::Instance, RuleField::Title, RuleField::Executable}) {
        for (const RuleMatch match :
             {RuleMatch::Equals, RuleMatch::Prefix, RuleMatch::Contains, RuleMatch::Glob}) {
            // The two flags are opposite in each rule, so one stored in place of the other shows.
            // The remainder below keeps the sixteen rules within the known profiles.
            const bool odd = profile % 2 == 1;
            rules.Rules.push_back(MakeRule(field, match, "p" + std::to_string(profile),
                                           profile % kProfileCount, odd, !odd));
            ++profile;
        }
    }
    EXPECT_EQ(SaveAndLoad(rules), rules);
    rules.Enabled = true;
    EXPECT_EQ(SaveAndLoad(rules), rules);
}

TEST_F(RulesFileTest, PatternsComeBackByteForByte) {
    // Many of these hold signs the file gives a meaning of its own, such as =, ;, # and quotes, or
    // outer spaces that an unquoted value would lose. The last one is a backslash and an n, which
    // must not come back as a line end.
    const std::vector<std::string> patterns = {
        "a=b",
        "key = value; comment # not",
        "# only a comment",
        "; semicolon first",
        "  spaces around  ",
        "say \"hi\"",
        "back\\slash\\",
        "\"",
        "tab\tnew\nline\rcr",
        "[Rule9]",
        "Терминал — 日本語 ✓",
        "*.[ch]?",
        "\\n is not a new line",
    };
    RuleSet rules;
    for (const std::string& pattern : patterns) {
        rules.Rules.push_back(MakeRule(RuleField::Title, RuleMatch::Contains, pattern, 4));
    }
    const RuleSet back = SaveAndLoad(rules);
    // Stops the test before the loop, which would read past the end of a shorter list.
    ASSERT_EQ(back.Rules.size(), patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        EXPECT_EQ(back.Rules[i].Pattern, patterns[i]) << i;
    }
}

TEST_F(RulesFileTest, ProfilesAreCountedFromOneInTheFile) {
    const RuleSet rules{.Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}};
    std::error_code error;
    ASSERT_TRUE(SaveRulesFile(file, rules, error));
    // Index 2 is written as 3. The line ends on both sides make sure a whole line is found, not
    // the start of a longer number.
    EXPECT_NE(test::ReadText(file).find("\nProfile=3\n"), std::string::npos)
        << test::ReadText(file);
}

TEST_F(RulesFileTest, AHandWrittenFileIsReadWithItsDefaults) {
    // The text starts with a byte order mark and mixes both kinds of line end. Section and key
    // names are read without regard to case, spaces around the value are dropped, and Profile=5
    // becomes index 4. Rule1 leaves out IncludePointer and gets false; RULE2 leaves out IgnoreCase
    // and gets true.
    test::WriteText(file,
                    "\xEF\xBB\xBF; written by hand\r\n"
                    "[rules]\r\n"
                    "enabled = 0\r\n"
                    "\r\n"
                    "[RULE2]\n"
                    "Field=Title\n"
                    "Match=glob\n"
                    "Pattern=  *Vim*  \n"
                    "Profile=5\n"
                    "IncludePointer=1\n"
                    "# first rule below the second: the number decides\n"
                    "[Rule1]\n"
                    "Field=class\n"
                    "Match=equals\n"
                    "Pattern=xterm\n"
                    "IgnoreCase=0\n"
                    "Profile=1\n");
    const RulesFileLoad load = LoadRulesFile(file);
    EXPECT_EQ(load.Problem, "");
    const RuleSet expected{
        .Enabled = false,
        .Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 0, false, false),
                  MakeRule(RuleField::Title, RuleMatch::Glob, "*Vim*", 4, true, true)}};
    EXPECT_EQ(load.Rules, expected);
}

TEST_F(RulesFileTest, NoFileIsNoRulesAndNoProblem) {
    const RulesFileLoad load = LoadRulesFile(file);
    EXPECT_EQ(load.Rules, RuleSet{});
    EXPECT_TRUE(load.Rules.Enabled);
    EXPECT_EQ(load.Problem, "");
    EXPECT_TRUE(load.KeptAs.empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading creates nothing";
}

struct DamageCase {
    const char* Name;
    std::string Text;
    const char* Said;  // part of the problem text
};

const std::string kGoodRule = "[Rule1]\nField=class\nMatch=equals\nPattern=xterm\nProfile=1\n";

TEST_F(RulesFileTest, ADamagedFileIsKeptAsideAndNoRuleIsUsed) {
    // Rule numbers must start at 1 and have no gaps; the problem names the number before, which is
    // 0 at the start, hence "[Rule2] follows [Rule0]". Unknown sections and keys are reported in
    // small letters, so [Extra] comes back as [extra]. The last text is a valid section and one
    // long comment, 10 bytes over the limit, so only its length is wrong.
    const std::vector<DamageCase> cases = {
        {"a stray line", kGoodRule + "just words\n", "line 6: neither a section nor a key"},
        {"a key before any section", "Enabled=1\n" + kGoodRule, "before any section"},
        {"an unclosed section", "[Rule1\n", "closing bracket"},
        {"an unknown section", kGoodRule + "[Extra]\n", "unknown section [extra]"},
        {"a section twice", kGoodRule + kGoodRule, "[Rule1] a second time"},
        {"a key twice", kGoodRule + "Profile=2\n", "the key profile a second time"},
        {"an unknown key", kGoodRule + "Colour=red\n", "unknown key colour"},
        {"an unknown key in [Rules]", "[Rules]\nEnabled=1\nSpeed=2\n" + kGoodRule,
         "unknown key speed"},
        {"Enabled not 0 or 1", "[Rules]\nEnabled=yes\n", "must be 0 or 1"},
        {"an unknown field", "[Rule1]\nField=colour\nMatch=equals\nPattern=x\nProfile=1\n",
         "unknown field \"colour\""},
        {"an unknown match", "[Rule1]\nField=class\nMatch=regex\nPattern=x\nProfile=1\n",
         "unknown match \"regex\""},
        {"no pattern", "[Rule1]\nField=class\nMatch=equals\nProfile=1\n", "no pattern"},
        {"an empty pattern", "[Rule1]\nField=class\nMatch=equals\nPattern=\nProfile=1\n",
         "an empty pattern"},
        {"an empty quoted pattern", "[Rule1]\nField=class\nMatch=equals\nPattern=\"\"\nProfile=1\n",
         "an empty pattern"},
        {"an unclosed quote", "[Rule1]\nField=class\nMatch=equals\nPattern=\"xterm\nProfile=1\n",
         "quotes or escapes"},
        {"an unknown escape", "[Rule1]\nField=class\nMatch=equals\nPattern=\"x\\q\"\nProfile=1\n",
         "quotes or escapes"},
        {"profile 0", "[Rule1]\nField=class\nMatch=equals\nPattern=x\nProfile=0\n",
         "profile must be 1 to 5"},
        {"profile 6", "[Rule1]\nField=class\nMatch=equals\nPattern=x\nProfile=6\n",
         "profile must be 1 to 5"},
        {"profile not a number", "[Rule1]\nField=class\nMatch=equals\nPattern=x\nProfile=two\n",
         "profile must be 1 to 5"},
        {"no profile", "[Rule1]\nField=class\nMatch=equals\nPattern=x\n", "no profile"},
        {"IgnoreCase not 0 or 1",
         "[Rule1]\nField=class\nMatch=equals\nPattern=x\nProfile=1\nIgnoreCase=2\n",
         "must be 0 or 1"},
        {"a gap in the numbers",
         kGoodRule + "[Rule3]\nField=class\nMatch=equals\nPattern=y\nProfile=2\n",
         "[Rule3] follows [Rule1]"},
        {"numbering from 2", "[Rule2]\nField=class\nMatch=equals\nPattern=y\nProfile=2\n",
         "[Rule2] follows [Rule0]"},
        {"a leading zero", "[Rule01]\nField=class\nMatch=equals\nPattern=y\nProfile=2\n",
         "unknown section [rule01]"},
        {"a good rule before a bad one",
         kGoodRule + "[Rule2]\nField=class\nMatch=equals\nPattern=y\nProfile=9\n",
         "[Rule2]: profile must be"},
        {"too long", "[Rules]\n;" + std::string(kMaxRulesFileBytes, 'x') + "\n", "longer than"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case has its own folder: in a shared one the stamped name would be taken after the
        // first case, and later copies would get a number added.
        test::TempDir folder;
        const auto damaged = folder / "focus-rules.ini";
        test::WriteText(damaged, c.Text);
        const RulesFileLoad load = LoadRulesFile(damaged, Moment());
        // Rules read before the damage are dropped too, as the case with a good rule before a bad
        // one shows.
        EXPECT_EQ(load.Rules, RuleSet{});
        EXPECT_NE(load.Problem.find(c.Said), std::string::npos) << load.Problem;
        EXPECT_EQ(load.KeptAs, folder / (std::string("focus-rules.ini") + kStamp));
        EXPECT_NE(load.Problem.find(load.KeptAs.string()), std::string::npos) << load.Problem;
        EXPECT_FALSE(std::filesystem::exists(damaged));
        EXPECT_EQ(test::ReadText(load.KeptAs), c.Text);
    }
}

TEST_F(RulesFileTest, AnEarlierKeptCopyIsNeverReplaced) {
    const std::vector<std::string> texts = {"first\n", "second\n", "third\n"};
    // The three loads use the same moment, so only the added number tells the copies apart. The
    // first copy has none, and counting goes on from 2.
    const std::vector<std::string> names = {kStamp, std::string(kStamp) + "-2",
                                            std::string(kStamp) + "-3"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        test::WriteText(file, texts[i]);
        const RulesFileLoad load = LoadRulesFile(file, Moment());
        EXPECT_EQ(load.KeptAs, dir / ("focus-rules.ini" + names[i]));
    }
    // Runs after the last load, so an early copy replaced by a later one would show.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(test::ReadText(dir / ("focus-rules.ini" + names[i])), texts[i]);
    }
}

TEST_F(RulesFileTest, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    // A folder in the file's place exists but cannot be read as text. That does not count as
    // damage, so nothing is moved aside.
    std::filesystem::create_directory(file);
    const RulesFileLoad load = LoadRulesFile(file, Moment());
    EXPECT_EQ(load.Rules, RuleSet{});
    EXPECT_NE(load.Problem.find("cannot be read"), std::string::npos) << load.Problem;
    EXPECT_TRUE(load.KeptAs.empty());
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace vantrel
