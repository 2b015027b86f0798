/*
 * Tests the range check of a profile's fields from both sides. Starting from a factory profile,
 * one table sets values that must pass, and another sets a value out of range and states the exact
 * field name, value and allowed range that CheckProfile must return. The check looks at field
 * values and not at the checksum, which is why the passing cases never store one. Further tests
 * cover keys that lie past the event count, the wording of a problem and the table of report
 * rates.
 */
#include "core/profile/ProfileCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/profile/DefaultProfiles.h"

namespace vantrel {
namespace {

using Change = std::function<void(MouseProfile&)>;

// Takes the slot and its function out as copies, lets edit change the function, then puts both
// back in reverse order. Without the two set calls the edit would be lost with the copies. The
// record's checksum is left stale.
void SetFunction(MouseProfile& p, int button, const std::function<void(ButtonFunction&)>& edit) {
    ButtonSlot slot = p.Slot(button);
    ButtonFunction function = slot.Function();
    edit(function);
    slot.SetFunction(function);
    p.SetSlot(button, slot);
}

// Pokes one byte of a CPI level and leaves the other four as they were. Byte 2 is green and byte 4
// the step, so level 3, byte 4 is record byte 1622 + 5 * 3 + 4 = 1641.
void SetCpiByte(MouseProfile& p, int level, std::size_t byte, uint8_t value) {
    p.Bytes()[MouseProfile::kCpiLevelsOffset + MouseProfile::kCpiLevelSize * level + byte] = value;
}

TEST(ProfileCheck, EveryFactoryProfileAndEveryCatalogueRowOnEveryButtonPasses) {
    for (int profile = 0; profile < kProfileCount; ++profile) {
        EXPECT_EQ(CheckProfile(DefaultProfile(profile)), std::nullopt) << profile;
    }
    for (const CatalogueRow& row : ButtonFunctionTable()) {
        for (int button = 0; button < kButtonCount; ++button) {
            MouseProfile p = DefaultProfile(0);
            // The whole function is replaced by the catalogue row, so nothing of the button's
            // factory function can help it pass.
            SetFunction(p, button, [&](ButtonFunction& f) { f = row.Function; });
            EXPECT_EQ(CheckProfile(p), std::nullopt) << row.EnglishName << " on " << button;
        }
    }
}

// Every value the pages and the function editor can store, both ends of each range included.
struct Reachable {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* What;
    std::vector<int> Values;
    // Receives a fresh profile and one entry of Values; for some rows the entry serves as an index
    // as well as a value.
    std::function<void(MouseProfile&, int)> Set;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reachable. Without it a failing case would be printed as raw bytes.
void PrintTo(const Reachable& c, std::ostream* out) {
    *out << c.What;
}

class ProfileCheckReachable : public ::testing::TestWithParam<Reachable> {};

TEST_P(ProfileCheckReachable, Passes) {
    for (const int value : GetParam().Values) {
        // Built anew for each value, so a value that fails cannot affect the next one.
        MouseProfile p = DefaultProfile(1);
        GetParam().Set(p, value);
        EXPECT_EQ(CheckProfile(p), std::nullopt) << value;
    }
}

// Both ends are included: Span(0, 3) gives 0, 1, 2, 3. If first is greater than last the list is
// empty, and a case using it would pass without checking anything.
std::vector<int> Span(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) {
        values.push_back(v);
    }
    return values;
}

// Runs each channel through the conversion instead of listing 0 to 9, so the check is tied to what
// ChannelToLevel really returns. The list holds many duplicates; channels 0 and 28 both give 0,
// for example.
std::vector<int> ChannelLevels() {
    std::vector<int> levels;
    for (int channel = 0; channel <= kMaxChannel; ++channel) {
        levels.push_back(ChannelToLevel(channel));
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProfileCheckReachable,
    ::testing::Values(
        Reachable{"ReportRate", {1, 2, 4, 8}, [](MouseProfile& p, int v) { p.SetReportRate(v); }},
        Reachable{"SelectedCpiLevel", Span(0, 5),
                  [](MouseProfile& p, int v) { p.SetSelectedCpiLevel(v); }},
        Reachable{"BreathMode", {0, 1}, [](MouseProfile& p, int v) { p.SetBreathMode(v); }},
        Reachable{"LightLevel", Span(0, 3), [](MouseProfile& p, int v) { p.SetLightLevel(v); }},
        Reachable{"BreathSpeed", Span(0, 3), [](MouseProfile& p, int v) { p.SetBreathSpeed(v); }},
        Reachable{"ProfileColor", ChannelLevels(),
                  [](MouseProfile& p, int v) {
                      const auto level = static_cast<uint8_t>(v);
                      p.SetProfileColor({level, level, level});
                  }},
        Reachable{"CpiLevel", Span(0, 5),
                  [](MouseProfile& p, int v) {
                      // Here v is both the index of the level and its step. Even levels are
                      // switched on and odd ones off, and the colour uses the highest level a
                      // channel can give, so one row covers the flag, the colour limits and the
                      // steps 0 to 5.
                      const auto level = static_cast<uint8_t>(ChannelToLevel(kMaxChannel));
                      p.SetCpi(v, {v % 2 == 0, {level, 0, level}, static_cast<uint8_t>(v)});
                  }},
        Reachable{"PointerSpeed", Span(1, 20),
                  [](MouseProfile& p, int v) { p.SetPointerSpeed(v); }},
        Reachable{"DoubleClickTime",
                  {200, 270, 550, 830, 900},
                  [](MouseProfile& p, int v) { p.SetDoubleClickTime(v); }},
        Reachable{"WheelScrollLines", Span(1, 10),
                  [](MouseProfile& p, int v) { p.SetWheelScrollLines(v); }},
        Reachable{"PointerTrailsLength", Span(1, 6),
                  [](MouseProfile& p, int v) { p.SetPointerTrailsLength(v); }},
        Reachable{"Switches",
                  {0, 1},
                  [](MouseProfile& p, int v) {
                      // The four switches take the same value together, first all 0, then all 1.
                      p.SetEnhancePointerPrecision(v);
                      p.SetWheelOnePage(v);
                      p.SetPointerTrailsOn(v);
                      p.SetMotionWakeup(v);
                  }},
        Reachable{"FortyEventsOfTheLastKey",
                  {key::kMouseForward},
                  [](MouseProfile& p, int v) {
                      SetFunction(p, 3, [v](ButtonFunction& f) {
                          // Button 3 has a single key in the factory profile. It is cleared so
                          // that the function consists of its events alone.
                          f.SetSingleKey(key::kNone);
                          f.SetEventCount(kMaxFunctionEvents);
                          for (int e = 0; e < kMaxFunctionEvents; ++e) {
                              // Events are numbered from 0, so the last one is 39. The flag
                              // alternates, which puts both of its states into the list.
                              f.SetEvent(e, static_cast<KeyIndex>(v), e % 2 == 0);
                          }
                      });
                  }}),
    [](const auto& info) { return std::string(info.param.What); });

// One field changed to a value nobody takes, and what the check must name.
struct OutOfRange {
    const char* Name;
    // Makes the one change to a valid factory profile; the test stores the checksum afterwards, so
    // a case need not.
    Change Make;
    // Compared as a whole: a right field with a wrong value or range text fails as well.
    FieldProblem Expected;
};

void PrintTo(const OutOfRange& c, std::ostream* out) {
    *out << c.Name;
}

class ProfileCheckRefuses : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(ProfileCheckRefuses, NamingTheFieldItsValueAndTheRange) {
    MouseProfile p = DefaultProfile(2);
    GetParam().Make(p);
    // With a matching checksum the record is sound apart from the changed field, so the refusal
    // can only come from that field's value.
    p.StoreChecksum();
    EXPECT_EQ(CheckProfile(p), GetParam().Expected);
}

// The lowest value a four-byte field can hold. It must be reported as this negative number, not
// wrapped or clipped.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Fields, ProfileCheckRefuses,
    ::testing::Values(OutOfRange{"NegativeDoubleClick",
                                 [](MouseProfile& p) { p.SetDoubleClickTime(-50); },
                                 {"DoubleClickTime", -50, "200..900"}},
                      OutOfRange{"DoubleClickJustShort",
                                 [](MouseProfile& p) { p.SetDoubleClickTime(199); },
                                 {"DoubleClickTime", 199, "200..900"}},
                      OutOfRange{"DoubleClickJustLong",
                                 [](MouseProfile& p) { p.SetDoubleClickTime(901); },
                                 {"DoubleClickTime", 901, "200..900"}},
                      OutOfRange{"SpeedZero",
                                 [](MouseProfile& p) { p.SetPointerSpeed(0); },
                                 {"PointerSpeed", 0, "1..20"}},
                      OutOfRange{"SpeedLowest",
                                 [](MouseProfile& p) { p.SetPointerSpeed(kInt32Min); },
                                 {"PointerSpeed", kInt32Min, "1..20"}},
                      OutOfRange{"WheelEleven",
                                 [](MouseProfile& p) { p.SetWheelScrollLines(11); },
                                 {"WheelScrollLines", 11, "1..10"}},
                      OutOfRange{"TrailsSeven",
                                 [](MouseProfile& p) { p.SetPointerTrailsLength(7); },
                                 {"PointerTrailsLength", 7, "1..6"}},
                      OutOfRange{"TrailsOnTwo",
                                 [](MouseProfile& p) { p.SetPointerTrailsOn(2); },
                                 {"PointerTrailsOn", 2, "0..1"}},
                      OutOfRange{"RateThree",
                                 [](MouseProfile& p) { p.SetReportRate(3); },
                                 {"ReportRate", 3, "1, 2, 4, 8"}},
                      OutOfRange{"LevelSix",
                                 [](MouseProfile& p) { p.SetSelectedCpiLevel(6); },
                                 {"SelectedCpiLevel", 6, "0..5"}},
                      OutOfRange{"BatteryStepSix",
                                 [](MouseProfile& p) { p.SetBatteryLowLevel(6); },
                                 {"BatteryLowLevel", 6, "0..5"}},
                      OutOfRange{"BreathSpeedFour",
                                 [](MouseProfile& p) { p.SetBreathSpeed(4); },
                                 {"BreathSpeed", 4, "0..3"}},
                      OutOfRange{"BlueTen",
                                 [](MouseProfile& p) {
                                     // Red and green stay in range, green at its very limit, so
                                     // blue is the first channel that can be named.
                                     p.SetProfileColor({0, 9, 10});
                                 },
                                 {"ProfileColor.Blue", 10, "0..9"}},
                      OutOfRange{"StepSix",
                                 [](MouseProfile& p) { SetCpiByte(p, 3, 4, 6); },
                                 {"CpiLevels[3].Step", 6, "0..5"}},
                      OutOfRange{"LevelGreenTen",
                                 [](MouseProfile& p) { SetCpiByte(p, 5, 2, 10); },
                                 {"CpiLevels[5].Green", 10, "0..9"}},
                      OutOfRange{"FortyOneEvents",
                                 [](MouseProfile& p) {
                                     SetFunction(p, 2, [](ButtonFunction& f) {
                                         f.SetSingleKey(key::kNone);
                                         // One more than the 40 events allowed, which tests the
                                         // upper limit exactly.
                                         f.SetEventCount(kMaxFunctionEvents + 1);
                                     });
                                 },
                                 {"ButtonSlots[2].EventCount", 41, "0..40"}},
                      OutOfRange{"SingleKeyWithoutPosition",
                                 [](MouseProfile& p) {
                                     // Valid keys end at 141, so 142 is the first one refused.
                                     SetFunction(p, 4,
                                                 [](ButtonFunction& f) { f.SetSingleKey(142); });
                                 },
                                 {"ButtonSlots[4].SingleKey", 142, "0..141"}},
                      OutOfRange{"EventKeyWithoutPosition",
                                 [](MouseProfile& p) {
                                     SetFunction(p, 1, [](ButtonFunction& f) {
                                         f = ButtonFunctionTable()[row::kDoubleClick].Function;
                                         // The double-click function has four events, 0 to 3.
                                         // Event 3 is the last one that counts, so its key is
                                         // still checked.
                                         f.SetEvent(3, 200, false);
                                     });
                                 },
                                 {"ButtonSlots[1].EventKeys[3]", 200, "0..141"}},
                      OutOfRange{"ASlotComesBeforeTheTail",
                                 [](MouseProfile& p) {
                                     p.SetDoubleClickTime(-50);
                                     // Two fields are now wrong, and the check returns one
                                     // problem. Slot 5 lies at bytes 1524 to 1611 and the
                                     // double-click time at 1657, so the slot is named first. The
                                     // count must also be judged before the keys, as 255 events
                                     // would run far past the 40 allowed.
                                     SetFunction(p, 5,
                                                 [](ButtonFunction& f) { f.SetEventCount(255); });
                                 },
                                 {"ButtonSlots[5].EventCount", 255, "0..40"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The counterpart of EventKeyWithoutPosition: there the bad key sits in event 3 and is refused,
// here it sits one further on and passes.
TEST(ProfileCheck, KeysPastTheEventCountAreNotSentAndNotChecked) {
    MouseProfile p = DefaultProfile(0);
    SetFunction(p, 2, [](ButtonFunction& f) {
        f = ButtonFunctionTable()[row::kDoubleClick].Function;
        f.SetEvent(4, 250, true);  // event 4 of a four-event function
    });
    EXPECT_EQ(CheckProfile(p), std::nullopt);
}

TEST(ProfileCheck, DescriptionNamesFieldValueAndRange) {
    EXPECT_EQ(DescribeFieldProblem({"DoubleClickTime", -50, "200..900"}),
              "DoubleClickTime is -50, allowed 200..900");
    EXPECT_EQ(DescribeFieldProblem({"ReportRate", 3, "1, 2, 4, 8"}),
              "ReportRate is 3, allowed 1, 2, 4, 8");
}

TEST(ProfileCheck, EachRateCodeHasItsReportsPerSecondAndOthersNone) {
    // A valid code is the rate divided by 125. That is not a formula to apply to other codes: 3
    // gives 0, not 375, and 16 gives 0, not 2000. Zero therefore means an unknown code.
    const std::vector<std::pair<uint8_t, int>> rates = {{1, 125}, {2, 250}, {4, 500}, {8, 1000},
                                                        {0, 0},   {3, 0},   {16, 0}};
    for (const auto& [code, perSecond] : rates) {
        // The braces turn the byte into an int; a uint8_t would be streamed as a character.
        EXPECT_EQ(ReportRatePerSecond(code), perSecond) << "code " << int{code};
    }
}

}  // namespace
}  // namespace vantrel
