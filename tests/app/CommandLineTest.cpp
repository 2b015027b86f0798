/*
 * Checks which words and options ParseCommandLine takes from an argument list: Destroy or Hide
 * counts only as a lone, exactly spelled word, while options and their values do not count as
 * words.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(CommandLine, OurOptionsNeverCountAsTheWord) {
    // "/tmp/x" is consumed as the value of --home and the text after '=' belongs to --simulate,
    // which leaves Hide as the single word.
    const CommandLine line = ParseCommandLine({"--home", "/tmp/x", "--simulate=/tmp/s", "Hide"});
    EXPECT_EQ(line.Home, "/tmp/x");
    EXPECT_TRUE(line.Simulate);
    EXPECT_EQ(line.SimulatorSocket, "/tmp/s");
    EXPECT_TRUE(line.Hide);
    EXPECT_FALSE(line.Destroy);
}

struct WordCase {
    std::vector<std::string> Args;
    bool Destroy;
    bool Hide;
};

class CommandWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(CommandWords, OnlyASingleExactWordCounts) {
    const CommandLine line = ParseCommandLine(GetParam().Args);
    EXPECT_EQ(line.Destroy, GetParam().Destroy);
    EXPECT_EQ(line.Hide, GetParam().Hide);
}

// Two known words together set neither flag, and an option in front of a word does not spoil it.
INSTANTIATE_TEST_SUITE_P(Words, CommandWords,
                         ::testing::Values(WordCase{{"Destroy"}, true, false},
                                           WordCase{{"Hide"}, false, true},
                                           WordCase{{"destroy"}, false, false},
                                           WordCase{{"Hide", "Destroy"}, false, false},
                                           WordCase{{"--simulate", "Destroy"}, true, false},
                                           WordCase{{}, false, false}));

TEST(CommandLine, HomeWithoutAFolderIsAnError) {
    EXPECT_FALSE(ParseCommandLine({"--home"}).Error.empty());
}

}  // namespace
}  // namespace vantrel
