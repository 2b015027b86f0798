/*
 * Feeds raw battery values to a BatteryMonitor and checks the averaged reading, the percentage,
 * the charging animation and the picture chosen. Values in the valid range go into a moving
 * average, while 0 reports charging and 255 reports charged. The animation tests need the event
 * loop, because frames advance and charging ends on timer ticks. The remaining tests check the
 * picture and threshold functions by themselves.
 */
#include "device/BatteryMonitor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/EventLoop.h"

namespace vantrel {
namespace {

class BatteryMonitorTest : public ::testing::Test {
protected:
    // Declared before battery, which is built from it, as battery is before the spy on it. Tests
    // change the limits here after construction and expect the monitor to follow them.
    AppSettings settings = [] {
        AppSettings s;
        s.BatteryLowMark = 212;
        s.BatteryFullMark = 255;
        return s;
    }();
    BatteryMonitor battery{settings};
    QSignalSpy refreshes{&battery, &BatteryMonitor::DisplayChanged};

    static constexpr int kTickMs = BatteryMonitor::kChargerIntervalMs;
};

TEST_F(BatteryMonitorTest, AveragesTheLastSixteenReadings) {
    battery.HandleBatteryValue(100);
    EXPECT_EQ(battery.Reading(), 100) << "a window of one";
    // Twenty values are more than the window of sixteen, so the first 100 has dropped out and the
    // average is exactly 200.
    for (int i = 0; i < 20; ++i) {
        battery.HandleBatteryValue(200);
    }
    EXPECT_EQ(battery.Reading(), 200);
    battery.HandleBatteryValue(40);
    EXPECT_EQ(battery.Reading(), (15 * 200 + 40) / 16);
    EXPECT_EQ(battery.Reading(), 190);
    battery.HandleBatteryValue(1);
    // 2841 / 16 is 177.6, and the expected reading is 177.
    EXPECT_EQ(battery.Reading(), (14 * 200 + 40 + 1) / 16) << "truncated";
    // One refresh for each value handled: 1 + 20 + 1 + 1.
    EXPECT_EQ(refreshes.count(), 23);
}

TEST_F(BatteryMonitorTest, PercentIsTheReadingsShareOfTheRangeBetweenTheMarks) {
    EXPECT_EQ(battery.Percent(), kNoBatteryReading);
    const std::vector<std::pair<uint8_t, int>> readings = {
        {100, 0}, {212, 0}, {233, 48}, {249, 86}};
    for (const auto& [value, percent] : readings) {
        // Without the reset, each value would be averaged with the ones before it. Alone, 233 lies
        // 21 above the low mark of 212 in a range of 43, and 2100 / 43 = 48.8 gives 48.
        battery.ResetBatteryReading();
        battery.HandleBatteryValue(value);
        EXPECT_EQ(battery.Percent(), percent) << "reading " << int{value};
    }
}

TEST_F(BatteryMonitorTest, IgnoresValuesOutsideTheValidRangeAndStrayChargedReports) {
    // 250 is just above the new maximum. 255 is the charged report, which has no effect here
    // because no charging came before it.
    settings.BatteryValidMax = 249;
    battery.HandleBatteryValue(250);
    battery.HandleBatteryValue(255);
    EXPECT_EQ(battery.Reading(), -1);
    EXPECT_EQ(refreshes.count(), 0);
    settings.BatteryValidMin = 50;
    battery.HandleBatteryValue(49);
    EXPECT_EQ(battery.Reading(), -1);
}

// Runs the real animation timing: about three seconds.
TEST_F(BatteryMonitorTest, ChargingAnimatesAndStopsAfterFourSilentTicks) {
    battery.HandleBatteryValue(230);
    battery.HandleBatteryValue(0);
    EXPECT_TRUE(battery.Charging());
    EXPECT_EQ(battery.PictureIndex(), 1);
    const auto before = refreshes.count();
    // The extra half tick puts the checks between two ticks rather than on one. After 2.5 ticks
    // the frame has gone from 1 to 3; after 4.5 the fourth silent tick has ended the charging, and
    // the earlier reading of 230 is gone as well.
    test::Pump(kTickMs * 2 + kTickMs / 2);
    EXPECT_TRUE(battery.Charging());
    EXPECT_EQ(battery.PictureIndex(), 3) << "frames advance from 1";
    test::Pump(kTickMs * 2);
    EXPECT_FALSE(battery.Charging());
    EXPECT_EQ(battery.Reading(), -1);
    EXPECT_EQ(battery.PictureIndex(), 0);
    EXPECT_GT(refreshes.count(), before);
}

TEST_F(BatteryMonitorTest, RepeatedChargingReportsKeepItRunningAndFramesWrap) {
    constexpr int kFastTickMs = 10;
    // A short interval keeps the test quick. Each pump lasts a little longer than a tick, so
    // frames advance between reports, and nine rounds are enough to go past the seventh frame.
    battery.TimerBatteryCharger().setInterval(kFastTickMs);
    battery.HandleBatteryValue(0);
    for (int i = 0; i < 9; ++i) {
        test::Pump(kFastTickMs + 2);
        battery.HandleBatteryValue(0);
        EXPECT_TRUE(battery.Charging());
        EXPECT_GE(battery.Frame(), 1);
        EXPECT_LE(battery.Frame(), 7);
    }
}

TEST_F(BatteryMonitorTest, ChargedWhileAnimatingShowsFull) {
    battery.HandleBatteryValue(0);
    battery.HandleBatteryValue(255);
    EXPECT_FALSE(battery.Charging());
    EXPECT_EQ(battery.Reading(), 255);
    EXPECT_EQ(battery.PictureIndex(), 7);
    // Had 255 entered the window, the average would be (255 + 215) / 2 = 235.
    battery.HandleBatteryValue(215);
    EXPECT_EQ(battery.Reading(), 215) << "the full mark is not in the window";
}

struct PictureCase {
    int Reading;
    int Index;
    const char* File;
};

class BatteryPictures : public ::testing::TestWithParam<PictureCase> {};

// The expected values fit seven equal steps over the range of 43, each about 6.1 wide: 248 is 36
// above the low mark and still in the sixth, 249 is 37 above and in the seventh. Index 0 is kept
// for no reading.
TEST_P(BatteryPictures, FollowTheMarks) {
    const int index = BatteryPictureIndex(GetParam().Reading, 212, 255);
    EXPECT_EQ(index, GetParam().Index) << GetParam().Reading;
    EXPECT_EQ(BatteryPictureFile(index), GetParam().File);
}

INSTANTIATE_TEST_SUITE_P(Readings, BatteryPictures,
                         ::testing::Values(PictureCase{-1, 0, "BatteryStateNone.bmp"},
                                           PictureCase{0, 1, "BatteryState0.bmp"},
                                           PictureCase{212, 1, "BatteryState0.bmp"},
                                           PictureCase{213, 1, "BatteryState0.bmp"},
                                           PictureCase{219, 2, "BatteryState1.bmp"},
                                           PictureCase{230, 3, "BatteryState2.bmp"},
                                           PictureCase{248, 6, "BatteryState5.bmp"},
                                           PictureCase{249, 7, "BatteryState6.bmp"},
                                           PictureCase{255, 7, "BatteryState6.bmp"}));

TEST(BatteryPictureFile, FallsBackToUnknownOutsideTheTable) {
    EXPECT_EQ(BatteryPictureFile(8), "BatteryStateNone.bmp");
    EXPECT_EQ(BatteryPictureFile(-2), "BatteryStateNone.bmp");
}

TEST(BatteryGaugeThreshold, GoesFromFiveToThirtyPercent) {
    // Five percent more per level up to level 5, after which the threshold stays at 30.
    const int expected[] = {5, 10, 15, 20, 25, 30, 30, 30};
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(BatteryGaugeThreshold(level), expected[level]) << level;
    }
}

}  // namespace
}  // namespace vantrel
