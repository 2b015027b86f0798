/*
 * Converts sample texts between UTF-16 and UTF-8 in both directions, then checks that malformed
 * input is replaced rather than refused.
 */
#include "core/common/Utf16.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct Case {
    std::u16string Utf16;
    std::string Utf8;
};

class Utf16RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(Utf16RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(ToUtf8(GetParam().Utf16), GetParam().Utf8);
    EXPECT_EQ(ToUtf16(GetParam().Utf8), GetParam().Utf16);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16RoundTrip,
                         ::testing::Values(Case{u"", ""}, Case{u"Default1", "Default1"},
                                           Case{u"Профиль", "Профиль"},
                                           Case{u"配置文件", "配置文件"},
                                           Case{u"\U0001F5B1 mouse", "\U0001F5B1 mouse"}));

TEST(Utf16, UnpairedSurrogatesAndBrokenUtf8BecomeReplacementCharacters) {
    // The expected literal is split because "a" is a hex digit and would be read as part of the
    // \xBD escape.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t{0xD800}) + u"a"),
              "\xEF\xBF\xBD"
              "a");
    // A lead byte whose continuation is missing becomes one U+FFFD.
    EXPECT_EQ(ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD");  // overlong slash
}

}  // namespace
}  // namespace vantrel
