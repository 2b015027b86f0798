/*
 * Runs ParseInteger over a table of texts, where std::nullopt marks a refused one.
 */
#include "core/common/IntegerText.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct Case {
    const char* Text;
    std::optional<int32_t> Value;
};

class ParseIntegerCases : public ::testing::TestWithParam<Case> {};

// Hexadecimal may be written with 0x, x or $ and covers 32 bits, so 0xFFFFFFFF wraps to -1, while
// decimal 2147483648 is refused as too large. Leading blanks are skipped, but anything after the
// digits, as in "12a", refuses the whole text.
TEST_P(ParseIntegerCases, MatchesTheSettingsFileRules) {
    EXPECT_EQ(ParseInteger(GetParam().Text), GetParam().Value) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerCases,
    ::testing::Values(Case{"0", 0}, Case{"42", 42}, Case{"-1", -1}, Case{"+7", 7}, Case{"  12", 12},
                      Case{"0xabc", 0xABC}, Case{"0x0ABC", 0xABC}, Case{"$1F", 0x1F},
                      Case{"x10", 16}, Case{"0xFFFFFFFF", -1}, Case{"2147483647", 2147483647},
                      Case{"-2147483648", INT32_MIN}, Case{"2147483648", std::nullopt},
                      Case{"0x100000000", std::nullopt}, Case{"0x0x12", std::nullopt},
                      Case{"abc", std::nullopt}, Case{"12a", std::nullopt}, Case{"", std::nullopt},
                      Case{"-", std::nullopt}, Case{"0x", std::nullopt}, Case{"1 2", std::nullopt},
                      Case{"1.5", std::nullopt}));

}  // namespace
}  // namespace vantrel
