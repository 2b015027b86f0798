/*
 * Draws tray icons into bitmaps of one size and compares their pixels, so the battery picture is
 * tested by what can be seen. Percentages are first checked against their steps, then each step's
 * picture against the plain icon it is based on. The last test takes a whole tray icon through
 * connect, battery and disconnect calls. Icon.ico and IconUnplug.ico must be in the build
 * directory.
 */
#include "ui/TrayIcon.h"

#include <gtest/gtest.h>

#include <QColor>
#include <functional>

namespace vantrel {
namespace {

constexpr int kSize = TrayBatteryIcons::kSize;
const std::filesystem::path kDataDir = VANTREL_BUILD_DIR;

// A pixmap can be smaller than the size asked for, and images of different size or format compare
// as unequal; fixing both here makes == and shared coordinates usable.
QImage Image(const QIcon& icon) {
    return icon.pixmap(QSize(kSize, kSize))
        .toImage()
        .scaled(kSize, kSize)
        .convertToFormat(QImage::Format_ARGB32);
}

int CountPixels(const QImage& image, const std::function<bool(QColor)>& wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += wanted(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// The battery's fill: bright, strongly coloured pixels the plain icon does not have there.
int FillPixels(const QImage& image, const QImage& plain) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only pixels that differ from the plain icon count, so bright colours of the artwork
            // itself add nothing.
            count += c != plain.pixelColor(x, y) && c.hsvSaturationF() > 0.5 && c.valueF() > 0.5;
        }
    }
    return count;
}

bool BoltYellow(QColor c) {
    return c.red() > 200 && c.green() > 180 && c.blue() < 100;
}

TEST(TrayBatteryStepTest, PercentFallsIntoFiveSteps) {
    // The borders lie halfway between quarters: 12 is nearer 0 and gives step 0, 13 is nearer 25
    // and gives step 1. Values above 100 stay at the top step.
    const std::pair<int, int> cases[] = {
        {-1, TrayBattery::kUnknown},
        {0, 0},
        {12, 0},
        {13, 1},
        {37, 1},
        {50, 2},
        {75, 3},
        {87, 3},
        {88, 4},
        {100, 4},
        {150, 4},
    };
    for (const auto& [percent, step] : cases) {
        EXPECT_EQ(TrayBatteryStep(percent), step) << percent;
    }
}

class TrayBatteryIconsTest : public ::testing::Test {
protected:
    // Must stay declared first: the two members below are initialised from it.
    QIcon base{QString::fromStdString((kDataDir / "Icon.ico").string())};
    TrayBatteryIcons icons{base};
    QImage plain = Image(base);
};

TEST_F(TrayBatteryIconsTest, EachStepFillsMoreThanTheOneBelow) {
    ASSERT_FALSE(base.isNull()) << "the build's Icon.ico";
    // Starts below zero so that step 0 may have no fill at all; its picture must still differ from
    // the plain icon.
    int previous = -1;
    for (int step = 0; step < kTrayBatterySteps; ++step) {
        const QImage picture = Image(icons.Icon({step, false}));
        const int fill = FillPixels(picture, plain);
        EXPECT_GT(fill, previous) << "step " << step;
        EXPECT_NE(picture, plain) << "step " << step;
        previous = fill;
    }
}

TEST_F(TrayBatteryIconsTest, ChargingAddsItsMarkAtEveryStep) {
    for (int step = 0; step < kTrayBatterySteps; ++step) {
        EXPECT_EQ(CountPixels(Image(icons.Icon({step, false})), BoltYellow), 0) << step;
        EXPECT_GT(CountPixels(Image(icons.Icon({step, true})), BoltYellow), 0) << step;
    }
    EXPECT_GT(CountPixels(Image(icons.Icon({TrayBattery::kUnknown, true})), BoltYellow), 0)
        << "charging shows before the first reading";
}

TEST_F(TrayBatteryIconsTest, AnUnknownBatteryLeavesThePlainIconAndPicturesAreDrawnOnce) {
    // Copies of a QIcon share one cache key while a newly drawn icon gets another, so equal keys
    // prove reuse.
    EXPECT_EQ(icons.Icon({}).cacheKey(), base.cacheKey());
    EXPECT_EQ(icons.Icon({2, false}).cacheKey(), icons.Icon({2, false}).cacheKey());
    EXPECT_NE(icons.Icon({2, false}).cacheKey(), icons.Icon({2, true}).cacheKey());
}

TEST(TrayIconTest, TheIconShowsTheBatteryOnlyWhileTheReceiverIsThere) {
    TrayIcon tray(kDataDir, "Vantrel");
    const QImage plain = Image(QIcon(QString::fromStdString((kDataDir / "Icon.ico").string())));
    const QImage unplugged =
        Image(QIcon(QString::fromStdString((kDataDir / "IconUnplug.ico").string())));
    ASSERT_NE(plain, unplugged);

    tray.SetConnected(true);
    EXPECT_EQ(Image(tray.ShownIcon()), plain) << "nothing known of the battery yet";
    tray.SetBattery({3, false});
    const QImage withBattery = Image(tray.ShownIcon());
    EXPECT_NE(withBattery, plain);
    tray.SetBattery({3, true});
    EXPECT_GT(CountPixels(Image(tray.ShownIcon()), BoltYellow), 0);

    tray.SetConnected(false);
    EXPECT_EQ(Image(tray.ShownIcon()), unplugged) << "the unplugged icon, unchanged";
    // A reading taken while disconnected is not shown but is kept: after the reconnect step 1
    // appears, not the earlier 3.
    tray.SetBattery({1, false});
    EXPECT_EQ(Image(tray.ShownIcon()), unplugged);
    tray.SetConnected(true);
    TrayBatteryIcons expected(QIcon(QString::fromStdString((kDataDir / "Icon.ico").string())));
    EXPECT_EQ(Image(tray.ShownIcon()), Image(expected.Icon({1, false})))
        << "back with the step it has now";
}

}  // namespace
}  // namespace vantrel
