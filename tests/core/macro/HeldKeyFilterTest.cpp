/*
 * Feeds made-up key event streams to HeldKeyFilter and checks that a key held down comes out as
 * one press and one release, however its repeats are delivered. The table cases pass their events
 * to Take in time order, call Flush once at the end, and spell the result as a string of letters.
 * The single tests look closer at the state between calls: the release held back, the keys counted
 * as down, and what Clear drops. Each test builds its own filter, so no key state carries over.
 */
#include "core/macro/HeldKeyFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr int kA = 'A', kShift = 160, kReturn = 13;
// A release and press of the same key at one time stamp count as a repeat, while a press 60 ms
// after the release counts as a new one.
constexpr uint64_t kRepeatEveryMs = 40, kHumanGapMs = 60;

KeyEvent Press(int key, uint64_t time, bool flagged = false) {
    // The fields are set by position: key, extended, up, repeat flag, time. Extended stays false
    // here, so the keypad Enter test writes its event out by hand.
    return {key, false, false, flagged, time};
}
KeyEvent Release(int key, uint64_t time, bool flagged = false) {
    return {key, false, true, flagged, time};
}

// A key held from `from` for `repeats` repeats, delivered as release/press pairs with one time
// stamp each, flagged or not.
std::vector<KeyEvent> Held(int key, uint64_t from, int repeats, bool flagged) {
    std::vector<KeyEvent> events{Press(key, from)};
    for (int r = 1; r <= repeats; ++r) {
        // Release and press share this time, so the gap between them is zero. From 0 with 20
        // repeats the last pair falls at 800, well before the closing release at 2000.
        const uint64_t at = from + r * kRepeatEveryMs;
        events.push_back(Release(key, at, flagged));
        events.push_back(Press(key, at, flagged));
    }
    return events;
}

struct Case {
    const char* Name;
    std::vector<KeyEvent> Delivered;
    std::string Kept;  // one letter per passed event: the key's initial, upper case for a press
};

char Letter(const KeyEvent& e) {
    const char base = e.VirtualKey == kA ? 'a' : e.VirtualKey == kShift ? 's' : 'r';
    // For A, 'a' - 'a' + 'A' gives 'A' on a press. Any key other than A and Shift gets the letter
    // r.
    return static_cast<char>(e.Up ? base : base - 'a' + 'A');
}

std::vector<KeyEvent> Join(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class HeldKeys : public ::testing::TestWithParam<Case> {};

TEST_P(HeldKeys, PassOnePressAndOneRelease) {
    HeldKeyFilter filter;
    std::string kept;
    for (const KeyEvent& e : GetParam().Delivered) {
        for (const KeyEvent& passed : filter.Take(e)) {
            kept.push_back(Letter(passed));
        }
    }
    // The last release is still held back when the events run out. Without this step a plain press
    // and release would read "A" instead of "Aa".
    if (const auto last = filter.Flush()) {
        kept.push_back(Letter(*last));
    }
    EXPECT_EQ(kept, GetParam().Kept) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, HeldKeys,
    ::testing::Values(
        Case{"release/press pairs flagged as repeats",
             Join(Held(kA, 0, 20, true), {Release(kA, 2000)}), "Aa"},
        Case{"release/press pairs without a flag",
             Join(Held(kA, 0, 20, false), {Release(kA, 2000)}), "Aa"},
        Case{"repeated presses without a flag",
             {Press(kA, 0), Press(kA, 500), Press(kA, 540), Release(kA, 600)},
             "Aa"},
        Case{"a held modifier under another key",
             Join(Join(Held(kShift, 0, 3, false), {Press(kA, 200), Release(kA, 260)}),
                  Join(Held(kShift, 300, 3, false), {Release(kShift, 600)})),
             "SAas"},
        Case{"a release whose press came before the capture",
             {Release(kReturn, 0), Press(kA, 100), Release(kA, 200)},
             "Aa"},
        Case{"a key pressed again by hand after its release",
             {Press(kA, 0), Release(kA, 100), Press(kA, 100 + kHumanGapMs), Release(kA, 300)},
             "AaAa"},
        Case{"a second release", {Press(kA, 0), Release(kA, 100), Release(kA, 200)}, "Aa"},
        Case{"another key right after a release",
             {Press(kA, 0), Release(kA, 100), Press(kShift, 100), Release(kShift, 200)},
             "AaSs"}));

TEST(HeldKeyFilter, AReleaseWaitsUntilTheNextEventOrFlush) {
    HeldKeyFilter filter;
    ASSERT_EQ(filter.Take(Press(kA, 0)).size(), 1u);
    // The release is not returned by its own Take, because a press of the same key right after it
    // would make the pair a repeat.
    EXPECT_TRUE(filter.Take(Release(kA, 100)).empty());
    EXPECT_TRUE(filter.HasPending());
    const auto released = filter.Flush();
    ASSERT_TRUE(released.has_value());
    EXPECT_TRUE(released->Up);
    EXPECT_FALSE(filter.IsDown(kA, false));
    EXPECT_FALSE(filter.Flush().has_value());
}

TEST(HeldKeyFilter, TheExtendedKeyIsAnotherKey) {
    HeldKeyFilter filter;
    ASSERT_EQ(filter.Take(Press(kReturn, 0)).size(), 1u);
    // The extended flag is part of a key's identity. If it were ignored, this press would look
    // like a repeat of the first Enter and be dropped.
    EXPECT_EQ(filter.Take({kReturn, true, false, false, 10}).size(), 1u) << "keypad Enter";
    EXPECT_TRUE(filter.IsDown(kReturn, false));
    EXPECT_TRUE(filter.IsDown(kReturn, true));
}

TEST(HeldKeyFilter, ClearForgetsKeysWhoseReleaseWasMissed) {
    HeldKeyFilter filter;
    ASSERT_EQ(filter.Take(Press(kA, 0)).size(), 1u);
    filter.Clear();  // the capture went away while A was down
    EXPECT_TRUE(filter.Take(Release(kA, 100)).empty());
    // An empty result from Take could also mean a release held back, so Flush has to come up empty
    // too.
    EXPECT_FALSE(filter.Flush().has_value()) << "its release is a lone one now";
    EXPECT_EQ(filter.Take(Press(kA, 200)).size(), 1u) << "the next press is new";
}

}  // namespace
}  // namespace vantrel
