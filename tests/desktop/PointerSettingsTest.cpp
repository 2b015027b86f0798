/*
 * Checks how the pointer settings of a mouse profile reach the desktop. The mapping functions
 * translate between the positions of the page's controls and the stored values.
 * ApplyPointerSettings then reads each desktop setting through a PointerSettingsBackend and writes
 * it only if it can be read, the profile's value is in range and the two differ. Most cases use a
 * fake desktop that logs its writes; the last one uses the real GNOME schema with a backend in
 * memory.
 */
#include "desktop/PointerSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/profile/DefaultProfiles.h"
#include "core/profile/ProfileCheck.h"

namespace vantrel {
namespace {

struct MappingCase {
    int Control;
    int Speed;
};

// Control c stands for speed 2 * (c + 5), so -4 gives 2 and 4 gives 18; only -5 gives 1 instead of
// 0. On the way back, odd speeds fall to the step nearer the middle: 9 and 11 both give 0 and 3
// gives -3, while 1 is the end of the scale, -5.
TEST(PointerMappings, SpeedAndDoubleClickFollowTheTable) {
    EXPECT_EQ(PointerSpeedFromControl(-5), 1);
    EXPECT_EQ(PointerSpeedFromControl(-4), 2);
    EXPECT_EQ(PointerSpeedFromControl(0), 10);
    EXPECT_EQ(PointerSpeedFromControl(4), 18);
    EXPECT_EQ(PointerSpeedFromControl(5), 20);
    EXPECT_EQ(PointerSpeedToControl(9), 0);
    EXPECT_EQ(PointerSpeedToControl(11), 0);
    EXPECT_EQ(PointerSpeedToControl(1), -5);
    EXPECT_EQ(PointerSpeedToControl(20), 5);
    EXPECT_EQ(PointerSpeedToControl(3), -3);
    // Each step is 70 ms from 200 on: 200 + 5 * 70 = 550. Times between two steps go down, so 240
    // gives 0, and 950 stays at the last step, 10.
    EXPECT_EQ(DoubleClickTimeToControl(550), 5);
    EXPECT_EQ(DoubleClickTimeFromControl(5), 550);
    EXPECT_EQ(DoubleClickTimeToControl(240), 0);
    EXPECT_EQ(DoubleClickTimeFromControl(0), 200);
    EXPECT_EQ(DoubleClickTimeFromControl(10), 900);
    EXPECT_EQ(DoubleClickTimeToControl(950), 10);
}

// A desktop that remembers its values and every write.
class FakeDesktop : public PointerSettingsBackend {
public:
    // Two thresholds, then the switch for acceleration. A profile decides only the switch, so an
    // apply has to hand back the first two as it read them.
    std::optional<std::array<int, 3>> Acceleration = std::array<int, 3>{6, 10, 1};
    // An empty value stands for a setting that this desktop does not have.
    std::optional<int> Speed = 10, Wheel = 3, Trails = 0, DoubleClick = 400;
    // Names in the order of writing. Each write also changes the value above, so a second apply
    // sees what the first one left.
    std::vector<std::string> Writes;

    std::optional<std::array<int, 3>> ReadAcceleration() override { return Acceleration; }
    void WriteAcceleration(const std::array<int, 3>& v) override {
        Acceleration = v;
        Writes.push_back("acceleration");
    }
    std::optional<int> ReadSpeed() override { return Speed; }
    void WriteSpeed(int v) override {
        Speed = v;
        Writes.push_back("speed");
    }
    std::optional<int> ReadWheelLines() override { return Wheel; }
    void WriteWheelLines(int v) override {
        Wheel = v;
        Writes.push_back("wheel");
    }
    std::optional<int> ReadTrails() override { return Trails; }
    void WriteTrails(int v) override {
        Trails = v;
        Writes.push_back("trails");
    }
    std::optional<int> ReadDoubleClickTime() override { return DoubleClick; }
    void WriteDoubleClickTime(int v) override {
        DoubleClick = v;
        Writes.push_back("double-click");
    }
};

TEST(ApplyPointerSettings, WritesOnlyWhatDiffers) {
    MouseProfile p = DefaultProfile(0);  // speed 10, accel off, 3 lines, trails off (6), 550 ms
    FakeDesktop desktop;
    ApplyPointerSettings(p, desktop);
    // From {6, 10, 1} only the last number changes. Speed 10 and 3 wheel lines already match the
    // profile, which is why neither appears among the writes.
    EXPECT_EQ(desktop.Acceleration, (std::array<int, 3>{6, 10, 0})) << "thresholds kept";
    EXPECT_EQ(desktop.DoubleClick, 550);
    // Trails off only match a desktop at length + 1 trails, so "off" is written again each time.
    EXPECT_EQ(desktop.Writes, (std::vector<std::string>{"acceleration", "trails", "double-click"}));
    EXPECT_EQ(desktop.Trails, 0);
    desktop.Writes.clear();
    // Acceleration and double-click now match; trails are at 0, not the 7 they are compared with,
    // and so are written once more.
    ApplyPointerSettings(p, desktop);
    EXPECT_EQ(desktop.Writes, std::vector<std::string>{"trails"}) << "nothing else differs";
}

TEST(ApplyPointerSettings, WheelOnePageAndOutOfRangeValues) {
    MouseProfile p = DefaultProfile(0);
    p.SetWheelOnePage(1);
    FakeDesktop desktop;
    ApplyPointerSettings(p, desktop);
    // A whole page per notch is written as -1 lines.
    EXPECT_EQ(desktop.Wheel, -1);
    p.SetWheelScrollLines(0);
    p.SetPointerSpeed(25);
    // The first apply left -1 here. With 3 back in place, any write to the wheel would show, be it
    // the 0 lines or the page choice.
    desktop.Wheel = 3;
    desktop.Writes.clear();
    ApplyPointerSettings(p, desktop);
    EXPECT_EQ(desktop.Wheel, 3) << "lines outside 1..10 leave the wheel alone";
    EXPECT_EQ(desktop.Speed, 10) << "speeds outside 1..20 are not written";
}

TEST(ApplyPointerSettings, TrailsCountIsTheLengthPlusOne) {
    MouseProfile p = DefaultProfile(0);
    p.SetPointerTrailsOn(1);
    FakeDesktop desktop;
    ApplyPointerSettings(p, desktop);
    // The default length is 6, and the desktop's count includes one more: 6 + 1 = 7.
    EXPECT_EQ(desktop.Trails, 7);
    desktop.Writes.clear();
    ApplyPointerSettings(p, desktop);
    EXPECT_TRUE(desktop.Writes.empty()) << "already at 7 trails";
    // Off is written as 0, whatever length the profile keeps.
    p.SetPointerTrailsOn(0);
    ApplyPointerSettings(p, desktop);
    EXPECT_EQ(desktop.Trails, 0);
}

// A profile value the desktop must not get, and the setting it would have reached.
struct Unwritable {
    const char* Name;
    std::function<void(MouseProfile&)> Make;
    // Must be spelled exactly as FakeDesktop logs it; with a misspelt name the count would be 0
    // and the check would pass without testing anything.
    const char* Setting;
};

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.Name;
}

class ApplyPointerSettingsOutOfRange : public ::testing::TestWithParam<Unwritable> {};

TEST_P(ApplyPointerSettingsOutOfRange, LeavesTheDesktopSettingAsItWas) {
    MouseProfile p = DefaultProfile(0);
    // The length matters only while trails are on, so without this the rows for trails would never
    // reach the range check.
    p.SetPointerTrailsOn(1);
    GetParam().Make(p);
    FakeDesktop desktop;
    // Differs from the 7 that the default length asks for, so that trails are due to be written in
    // the rows about double-click.
    desktop.Trails = 3;
    ApplyPointerSettings(p, desktop);
    EXPECT_EQ(std::count(desktop.Writes.begin(), desktop.Writes.end(), GetParam().Setting), 0)
        << "written all the same";
    // Acceleration, trails and double-click all differ from the profile. One of them is refused,
    // so two writes remain: for a double-click of 199 these are acceleration and trails.
    EXPECT_EQ(desktop.Writes.size(), 2u) << "the other settings were not applied";
}

// The longest length a profile can hold. Adding one to it would overflow, so the range has to be
// checked before the desktop's count is worked out.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// The rows lie just outside the limits, 200 to 900 ms and lengths 1 to 6, with some far beyond
// them.
INSTANTIATE_TEST_SUITE_P(
    Values, ApplyPointerSettingsOutOfRange,
    ::testing::Values(
        Unwritable{"NegativeDoubleClick", [](MouseProfile& p) { p.SetDoubleClickTime(-50); },
                   "double-click"},
        Unwritable{"DoubleClickJustShort", [](MouseProfile& p) { p.SetDoubleClickTime(199); },
                   "double-click"},
        Unwritable{"DoubleClickJustLong", [](MouseProfile& p) { p.SetDoubleClickTime(901); },
                   "double-click"},
        Unwritable{"NoTrail", [](MouseProfile& p) { p.SetPointerTrailsLength(0); }, "trails"},
        Unwritable{"SevenTrails", [](MouseProfile& p) { p.SetPointerTrailsLength(7); }, "trails"},
        Unwritable{"LongestTrails", [](MouseProfile& p) { p.SetPointerTrailsLength(kInt32Max); },
                   "trails"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The counterpart to the refused values: the limits themselves belong to the range. The fake
// starts at 400 ms and no trails, so both settings have to be written to match.
TEST(ApplyPointerSettings, BothEndsOfEachRangeAreWritten) {
    for (const auto& [time, length] : {std::pair{200, 1}, std::pair{900, 6}}) {
        MouseProfile p = DefaultProfile(0);
        p.SetDoubleClickTime(time);
        p.SetPointerTrailsOn(1);
        p.SetPointerTrailsLength(length);
        FakeDesktop desktop;
        ApplyPointerSettings(p, desktop);
        EXPECT_EQ(desktop.DoubleClick, time);
        EXPECT_EQ(desktop.Trails, length + 1);
    }
}

// What the Advanced page can store must pass an import too, or a user could not load back a
// profile they exported.
TEST(PointerMappings, EveryPageValuePassesTheImportCheck) {
    // All positions of the speed control, which give speeds from 1 to 20.
    for (int control = -5; control <= 5; ++control) {
        MouseProfile p = DefaultProfile(0);
        p.SetPointerSpeed(PointerSpeedFromControl(control));
        EXPECT_EQ(CheckProfile(p), std::nullopt) << "speed control " << control;
    }
    // All positions of the double-click control, from 200 to 900 ms in steps of 70.
    for (int control = 0; control <= 10; ++control) {
        MouseProfile p = DefaultProfile(0);
        p.SetDoubleClickTime(DoubleClickTimeFromControl(control));
        EXPECT_EQ(CheckProfile(p), std::nullopt) << "double-click control " << control;
    }
}

TEST(ApplyPointerSettings, UnreadableSettingsAreLeftAlone) {
    MouseProfile p = DefaultProfile(0);
    // Speed 20 differs from the fake's usual 10, so it would be written if an empty reading
    // counted as a difference.
    p.SetEnhancePointerPrecision(1);
    p.SetPointerSpeed(20);
    FakeDesktop desktop;
    desktop.Acceleration.reset();
    desktop.Speed.reset();
    desktop.Wheel.reset();
    desktop.Trails.reset();
    desktop.DoubleClick.reset();
    ApplyPointerSettings(p, desktop);
    EXPECT_TRUE(desktop.Writes.empty());
}

// The memory backend keeps the writes away from the settings of the user who runs the test. The
// schema must be installed; without it no speed can be read and the test is skipped.
TEST(DesktopPointerSettings, GnomeSchemaMapsSpeedAccelerationAndDoubleClick) {
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    auto desktop = MakeDesktopPointerSettings();
    if (!desktop->ReadSpeed()) {
        GTEST_SKIP() << "no GNOME mouse schema on this machine";
    }
    // GNOME stores the speed as a fraction between -1 and 1. Both ends and a value in between must
    // come back as the same whole number after the conversion there and back.
    desktop->WriteSpeed(1);
    EXPECT_EQ(desktop->ReadSpeed(), 1);
    desktop->WriteSpeed(20);
    EXPECT_EQ(desktop->ReadSpeed(), 20);
    desktop->WriteSpeed(15);
    EXPECT_EQ(desktop->ReadSpeed(), 15);
    desktop->WriteAcceleration({0, 0, 0});
    // Only the switch is compared; the schema is not expected to keep the two thresholds.
    EXPECT_EQ((*desktop->ReadAcceleration())[2], 0);
    desktop->WriteAcceleration({0, 0, 1});
    EXPECT_EQ((*desktop->ReadAcceleration())[2], 1);
    desktop->WriteDoubleClickTime(620);
    EXPECT_EQ(desktop->ReadDoubleClickTime(), 620);
    EXPECT_FALSE(desktop->ReadWheelLines().has_value()) << "no wheel setting there";
    EXPECT_FALSE(desktop->ReadTrails().has_value());

    // A whole apply: what the profile asks for arrives; wheel and trails are skipped silently.
    MouseProfile p = DefaultProfile(0);
    // All three values differ from what was written above, so none of the checks below can pass on
    // a leftover.
    p.SetPointerSpeed(18);
    p.SetEnhancePointerPrecision(0);
    p.SetDoubleClickTime(480);
    ApplyPointerSettings(p, *desktop);
    EXPECT_EQ(desktop->ReadSpeed(), 18);
    EXPECT_EQ((*desktop->ReadAcceleration())[2], 0);
    EXPECT_EQ(desktop->ReadDoubleClickTime(), 480);
}

}  // namespace
}  // namespace vantrel
