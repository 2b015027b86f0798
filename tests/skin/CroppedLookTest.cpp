/*
 * Checks that a CroppedLook, which keeps only some rectangles of a picture, copies the same pixels
 * as the whole picture would. The tests make the same copy from the look and from a full image
 * kept beside it, then compare the two. They do so for a look read from its file, released and
 * read again, adopted from memory, and with smaller pictures burnt into it. A counter in the
 * rectangle callback shows how often the look was cut.
 */
#include "skin/CroppedLook.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "skin/SkinPicture.h"
#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

constexpr int kWidth = 64, kHeight = 40;

// Every pixel differs from its neighbours, so a copy from the wrong place shows.
QImage Gradient() {
    QImage image(kWidth, kHeight, QImage::Format_BGR888);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The largest values are 63 * 4 = 252, 39 * 6 = 234 and (63 + 39) * 2 = 204, so no
            // channel passes 255 at this size.
            SetPixelColour(image, x, y, ColourOf(x * 4, y * 6, (x + y) * 2));
        }
    }
    return image;
}

class CroppedLookTest : public ::testing::Test {
protected:
    TempDir dir;
    QImage whole = Gradient();
    CroppedLook look;
    // Counts the calls of the rectangle callback, one for each time the look is cut to its
    // controls.
    int asked = 0;

    void SetUp() override {
        SaveBmp(whole, dir / "look.bmp");
        look.SetFile(dir / "look.bmp");
        look.SetRects([this] {
            ++asked;
            // The third rectangle lies inside the first, so a look must cope with kept areas that
            // overlap.
            return std::vector<SkinRect>{{4, 4, 20, 20}, {30, 0, 60, 10}, {8, 8, 12, 12}};
        });
    }

    // What the whole picture gives for the same copy.
    static QImage Expected(const QImage& from, const SkinRect& rect) {
        // Starts from the same black as the images the tests draw on, so pixels that neither copy
        // touches compare equal.
        QImage expected = Solid(kWidth, kHeight, kSkinBlack);
        CopyRect(expected, from, rect);
        return expected;
    }
};

TEST_F(CroppedLookTest, CopiesAsTheWholePictureWouldInAndOutsideItsCrops) {
    // The case across two rectangles also covers the gap from x = 20 to 30, which neither keeps.
    // The one reaching past the picture leaves it at the top, right and bottom.
    const struct {
        const char* What;
        SkinRect Rect;
    } kCases[] = {
        {"a kept rectangle", {4, 4, 20, 20}},
        {"inside a kept rectangle", {10, 6, 15, 19}},
        {"a rectangle held inside another", {8, 8, 12, 12}},
        {"across two kept rectangles", {10, 2, 40, 8}},
        {"nowhere kept", {0, 30, 64, 40}},
        {"reaching past the picture", {50, -5, 80, 50}},
        {"empty", {10, 10, 10, 20}},
    };
    for (const auto& c : kCases) {
        QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
        look.CopyTo(drawn, c.Rect);
        EXPECT_EQ(drawn, Expected(whole, c.Rect)) << c.What;
    }
    EXPECT_EQ(asked, 1) << "the rectangles are asked for once, when the look is decoded";
}

TEST_F(CroppedLookTest, AMissingFileCopiesNothingAndExistsNot) {
    // Replaces the file set in SetUp before anything has been copied from it.
    look.SetFile(dir / "none.bmp");
    QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
    look.CopyTo(drawn, {0, 0, kWidth, kHeight});
    EXPECT_FALSE(look.Exists());
    EXPECT_EQ(drawn, Solid(kWidth, kHeight, kSkinBlack));
    EXPECT_TRUE(look.Whole().isNull());
}

TEST_F(CroppedLookTest, ReleasedLookIsReadAgainFromItsFile) {
    QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
    look.CopyTo(drawn, {4, 4, 20, 20});
    look.Release();
    QImage changed = whole;
    // Inverting changes every pixel, so any left over from before the release would show.
    changed.invertPixels();
    SaveBmp(changed, dir / "look.bmp");
    look.CopyTo(drawn, {4, 4, 20, 20});
    EXPECT_EQ(drawn, Expected(changed, {4, 4, 20, 20}));
    // The second reading asks for the rectangles again, as the controls may have changed since.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(look.Whole(), changed);
}

TEST_F(CroppedLookTest, BurntPicturesShowInEveryCopyAsInTheWholePicture) {
    QImage small(10, 6, QImage::Format_BGR888);
    small.fill(Qt::red);
    QImage full = whole;
    full.invertPixels();
    const struct {
        const char* What;
        SkinRect Rect;
        QImage Picture;
    } kBurns[] = {
        {"inside a kept rectangle", {6, 6, 14, 10}, small},
        {"across two kept rectangles and beyond the picture", {16, 2, 36, 14}, small},
        {"a picture as large as the look, read at the rectangle", {40, 4, 50, 30}, full},
    };
    // The reads include kept rectangles, the whole picture and areas in between, so a burn that
    // reaches only the kept parts is caught.
    const SkinRect kReads[] = {{4, 4, 20, 20}, {30, 0, 60, 10}, {10, 2, 40, 8},
                               {0, 0, 64, 40}, {38, 2, 52, 32}, {16, 2, 36, 14}};
    for (const CroppedLook::Cut cut : {CroppedLook::Cut::ToControls, CroppedLook::Cut::Whole}) {
        // Adopting starts afresh: the burns of the round before must be gone, as the reference
        // below is reset as well.
        look.Adopt(whole, cut);
        QImage burnt = whole;
        for (const auto& b : kBurns) {
            // Burns pile up within a round, so each read also checks that the earlier ones are
            // still there.
            look.Burn(b.Rect, b.Picture);
            CopyKeyed(burnt, b.Picture, b.Rect, kNoKeyColour);
            for (const SkinRect& r : kReads) {
                QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
                look.CopyTo(drawn, r);
                EXPECT_EQ(drawn, Expected(burnt, r)) << "after burning " << b.What;
            }
        }
        EXPECT_EQ(look.Whole(), burnt);
    }
    // The one call comes from the round cut to the controls.
    EXPECT_EQ(asked, 1) << "an adopted look whole asks for no rectangles";
}

TEST_F(CroppedLookTest, APictureBurntAgainOverTheSamePlaceReplacesTheEarlierOne) {
    look.Adopt(whole, CroppedLook::Cut::ToControls);
    QImage expected = whole;
    const SkinRect rect{6, 6, 20, 14};
    for (int i = 0; i < 1000; ++i) {
        // Exactly the size of the rectangle, 20 - 6 = 14 by 14 - 6 = 8, so each picture hides the
        // one before it completely.
        QImage picture(14, 8, QImage::Format_BGR888);
        picture.fill(QColor(i % 256, 40, 200));
        look.Burn(rect, picture);
        CopyKeyed(expected, picture, rect, kNoKeyColour);
    }
    // After 1000 burns one picture is held; keeping them all would let memory and copying time
    // grow with every burn.
    EXPECT_EQ(look.BurntCount(), 1u);
    // A smaller picture leaves part of the earlier one showing: both are kept.
    QImage smaller(4, 4, QImage::Format_BGR888);
    smaller.fill(Qt::green);
    look.Burn(rect, smaller);
    CopyKeyed(expected, smaller, rect, kNoKeyColour);
    EXPECT_EQ(look.BurntCount(), 2u);
    EXPECT_EQ(look.Whole(), expected);
    QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
    look.CopyTo(drawn, {4, 4, 20, 20});
    EXPECT_EQ(drawn, Expected(expected, {4, 4, 20, 20}));
}

TEST_F(CroppedLookTest, AnAdoptedLookReadsTheFileOnlyForARectangleItWasNotCutTo) {
    QImage other = whole;
    other.invertPixels();
    // Not the file's pixels: a copy that reads the file shows it.
    look.Adopt(other, CroppedLook::Cut::ToControls);
    QImage drawn = Solid(kWidth, kHeight, kSkinBlack);
    look.CopyTo(drawn, {4, 4, 20, 20});
    EXPECT_EQ(drawn, Expected(other, {4, 4, 20, 20}));
    // The kept rectangles end at y = 20 and this one starts at 30, so its pixels have to come from
    // the file.
    look.CopyTo(drawn, {0, 30, 64, 40});
    // The image was not cleared between the copies: it holds the first rectangle from the adopted
    // picture and the lower band from the file.
    EXPECT_EQ(drawn, [&] {
        QImage expected = Expected(other, {4, 4, 20, 20});
        CopyRect(expected, whole, {0, 30, 64, 40});
        return expected;
    }());
}

}  // namespace
}  // namespace vantrel
