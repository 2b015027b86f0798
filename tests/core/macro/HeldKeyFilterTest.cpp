#include "core/macro/HeldKeyFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr int kA = 'A', kShift = 160, kReturn = 13;

struct Event {
    int Key;
    bool Extended;
    bool Up;
    bool AutoRepeat;
};

Event Press(int key, bool repeat = false) {
    return {key, false, false, repeat};
}
Event Release(int key, bool repeat = false) {
    return {key, false, true, repeat};
}

struct Case {
    const char* Name;
    std::vector<Event> Delivered;
    std::string Kept;  // one letter per kept event: the key's initial, upper case for a press
};

char Letter(const Event& e) {
    const char base = e.Key == kA ? 'a' : e.Key == kShift ? 's' : 'r';
    return static_cast<char>(e.Up ? base : base - 'a' + 'A');
}

class HeldKeys : public ::testing::TestWithParam<Case> {};

TEST_P(HeldKeys, PassOnePressAndOneRelease) {
    HeldKeyFilter filter;
    std::string kept;
    for (const Event& e : GetParam().Delivered) {
        if (filter.Accept(e.Key, e.Extended, e.Up, e.AutoRepeat)) {
            kept.push_back(Letter(e));
        }
    }
    EXPECT_EQ(kept, GetParam().Kept) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, HeldKeys,
    ::testing::Values(Case{"flagged release/press pairs (X11)",
                           {Press(kA), Release(kA, true), Press(kA, true), Release(kA, true),
                            Press(kA, true), Release(kA)},
                           "Aa"},
                      Case{"repeated presses without a flag",
                           {Press(kA), Press(kA), Press(kA), Release(kA)},
                           "Aa"},
                      Case{"a held modifier under another key",
                           {Press(kShift), Press(kShift, true), Press(kA), Press(kShift, true),
                            Release(kA), Release(kShift)},
                           "SAas"},
                      Case{"a release whose press came before the capture",
                           {Release(kReturn), Press(kA), Release(kA)},
                           "Aa"},
                      Case{"a key pressed again after its release",
                           {Press(kA), Release(kA), Press(kA), Release(kA)},
                           "AaAa"},
                      Case{"a second release", {Press(kA), Release(kA), Release(kA)}, "Aa"}));

TEST(HeldKeyFilter, TheExtendedKeyIsAnotherKey) {
    HeldKeyFilter filter;
    ASSERT_TRUE(filter.Accept(kReturn, false, false, false));
    EXPECT_TRUE(filter.Accept(kReturn, true, false, false)) << "keypad Enter is its own key";
    EXPECT_TRUE(filter.Accept(kReturn, true, true, false));
    EXPECT_TRUE(filter.IsDown(kReturn, false));
}

TEST(HeldKeyFilter, ClearForgetsKeysWhoseReleaseWasMissed) {
    HeldKeyFilter filter;
    ASSERT_TRUE(filter.Accept(kA, false, false, false));
    filter.Clear();  // the capture went away while A was down
    EXPECT_FALSE(filter.Accept(kA, false, true, false)) << "its release is a lone one now";
    EXPECT_TRUE(filter.Accept(kA, false, false, false)) << "the next press is new";
}

}  // namespace
}  // namespace vantrel
