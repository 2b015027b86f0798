/*
 * Checks how a skin's ini file and its pictures are turned into controls, colours and images. Most
 * tests pass control lines to Build and inspect the resulting areas, and one calls ReadSkinFile
 * directly to see the parsed values. The picture tests write small files into a temporary folder
 * and load them with LoadSkinPicture, where a null image stands for a file that is missing,
 * unreadable or refused. The arc cases and the geometry test share one convention: angles are in
 * degrees and grow clockwise, because y grows downwards.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "skin/SkinFile.h"
#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using test::SkinFixture;

class SkinFileTest : public SkinFixture {};

TEST_F(SkinFileTest, FourNumbersMakeARectangularControl) {
    Build({"BUTTON_OK,10,20,30,40"});
    ASSERT_EQ(skin->Controls().size(), 1u);
    const SkinArea& a = Button("BUTTON_OK").MainArea;
    // The numbers are left, top, width and height: 10 + 30 = 40 and 20 + 40 = 60. A control that
    // is not round has its centre at (-1, -1) and a full sweep.
    EXPECT_EQ(a.Rect, (SkinRect{10, 20, 40, 60}));
    EXPECT_FALSE(a.Round);
    EXPECT_EQ(a.Centre, (SkinPoint{-1, -1}));
    EXPECT_EQ(a.Sweep, 360.0);
    EXPECT_EQ(Button("BUTTON_OK").CaptionRect, a.Rect);
}

TEST_F(SkinFileTest, ScreenKeysAreReadWhateverTheirCase) {
    test::WriteText(dir / "case.ini",
                    "[screen]\nNORMAL=n.bmp\nover= o.bmp \nDoWn=d.bmp\nmask=m.bmp\n"
                    "STARTPOSI=12,34\n[SCREEN]\nDisable=x.bmp\n[ButtonPos]\nb=A,1,2,3,4\n");
    // The test writes none of the named pictures: the reader only joins each name to the folder
    // and does not need the files to exist.
    const SkinFile file = ReadSkinFile(dir.Path(), "case.ini");
    EXPECT_EQ(file.Normal, dir / "n.bmp");
    EXPECT_EQ(file.Over, dir / "o.bmp") << "values are trimmed";
    EXPECT_EQ(file.Down, dir / "d.bmp");
    EXPECT_EQ(file.Disable, dir / "x.bmp") << "a section met twice is one section";
    EXPECT_EQ(file.Mask, dir / "m.bmp");
    EXPECT_EQ(file.StartPosition, (SkinPoint{12, 34}));
    ASSERT_EQ(file.Controls.size(), 1u);
    EXPECT_EQ(file.Controls[0].Name, "A");
}

TEST_F(SkinFileTest, BadLinesMakeNoControlAndLeaveTheOthers) {
    // In order: three numbers, a width of 0, a negative height, an empty name, a good line, and a
    // number that is no number. Each bad line is dropped alone, and the good one behind them is
    // still read.
    Build({"Short,1,2,3", "Wide,0,0,0,10", "Tall,0,0,10,-1", ",1,2,3,4", "Good name ,1,2,3,4",
           "Text,1,x,3,4"});
    ASSERT_EQ(skin->Controls().size(), 1u);
    EXPECT_EQ(skin->Controls()[0]->Name, "Good name ") << "blanks kept";
}

TEST_F(SkinFileTest, NumbersBeyondAnyPictureMakeNoControl) {
    // The limit holds for the ring and arc numbers as well as for the rectangle. It keeps sums
    // such as left + width inside an int: 2147483647 + 10 would overflow, while 32767 + 32767 =
    // 65534 is fine.
    Build({"FarLeft,2147483647,0,10,10", "FarUp,0,-2147483648,10,10", "Wide,0,0,2147483647,10",
           "HugeRing,0,0,10,10,5,5,2000000000,1", "FarArc,0,0,100,100,50,50,40,20,90,50,50,99999",
           "Edge,32767,-32767,32767,1"});
    ASSERT_EQ(skin->Controls().size(), 1u);
    EXPECT_EQ(Button("Edge").MainArea.Rect, (SkinRect{32767, -32767, 65534, -32766}));
}

TEST_F(SkinFileTest, RingNeedsInnerRadiusBelowOuter) {
    // The last two numbers are the outer and then the inner radius, and the middle radius is (40 +
    // 20) / 2 = 30. If the inner one is equal or larger, the control still exists but is a plain
    // rectangle.
    Build({"Ring,0,0,100,100,50,50,40,20", "Flat,0,0,100,100,50,50,40,40",
           "Inverted,0,0,100,100,50,50,20,40"});
    const SkinArea& ring = Button("Ring").MainArea;
    EXPECT_TRUE(ring.Round);
    EXPECT_FALSE(ring.Arc);
    EXPECT_EQ(ring.MidRadius, 30);
    EXPECT_FALSE(Button("Flat").MainArea.Round);
    EXPECT_FALSE(Button("Inverted").MainArea.Round);
}

// One control line with the start angle and the clockwise sweep, both in degrees, that it must
// give.
struct ArcCase {
    const char* Line;
    double Start;
    double Sweep;
};

class SkinArcs : public SkinFixture, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(SkinArcs, SweepClockwiseFromStartToEnd) {
    Build({GetParam().Line});
    // at() throws if the line made no control, which fails the case instead of reading past the
    // end.
    const SkinArea& a = skin->Controls().at(0)->MainArea;
    EXPECT_TRUE(a.Arc);
    EXPECT_DOUBLE_EQ(a.StartAngle, GetParam().Start);
    EXPECT_DOUBLE_EQ(a.Sweep, GetParam().Sweep);
}

// The last four numbers are the start and end points, and only their direction from the centre
// (50, 50) counts. Case two runs from 90 to 0 degrees, so it wraps: 0 - 90 + 360 = 270. In case
// three both points lie to the right at different distances, which gives a sweep of 0, not 360.
// Case four runs from 270 to 180, again 270.
INSTANTIATE_TEST_SUITE_P(
    Arcs, SkinArcs,
    ::testing::Values(ArcCase{"A,0,0,100,100,50,50,40,20,90,50,50,90", 0, 90},
                      ArcCase{"A,0,0,100,100,50,50,40,20,50,90,90,50", 90, 270},
                      ArcCase{"A,0,0,100,100,50,50,40,20,60,50,99,50", 0, 0},
                      ArcCase{"A,0,0,100,100,50,50,40,20,50,10,10,50", 270, 270}));

TEST_F(SkinFileTest, DuplicateNamesBothExistButLookupsFindTheFirst) {
    Build({"Twin,0,0,10,10", "Twin,50,50,10,10"});
    EXPECT_EQ(skin->Controls().size(), 2u);
    EXPECT_EQ(Button("Twin").MainArea.Rect.Left, 0);
}

TEST_F(SkinFileTest, ColoursComeFromTheNormalPictureCentre) {
    Build({"C,0,0,10,10"});
    EXPECT_EQ(Button("C").MarkColour, test::kNormalColour);
    // The text colour is the mark colour with all 24 bits flipped: 0x102030 would give 0xEFDFCF.
    EXPECT_EQ(Button("C").TextColour, test::kNormalColour ^ 0xFFFFFF);
    EXPECT_EQ(skin->ThumbKey(), 0xFFFFFFu);
    EXPECT_EQ(skin->Thumb().size(), QSize(10, 10));
}

TEST_F(SkinFileTest, StartPositionWithOneNumberKeepsYAtMinusOne) {
    // A missing second number does not reject the entry: x is taken and y keeps its default.
    Build({}, "StartPosi=25\n");
    EXPECT_EQ(skin->StartPosition(), (SkinPoint{25, -1}));
}

TEST_F(SkinFileTest, StartPositionDefaultsToCentred) {
    Build({});
    EXPECT_EQ(skin->StartPosition(), (SkinPoint{-1, -1}));
    EXPECT_EQ(skin->Work().size(), QSize(test::kSkinWidth, test::kSkinHeight));
    EXPECT_EQ(host.Shown.size(), skin->Work().size()) << "the surface is shown at once";
}

TEST_F(SkinFileTest, MissingFileIsASkinWithoutPicturesOrControls) {
    // An ini file that is not there is no error. Work stays null, so drawing has to cope with a
    // skin that has no surface.
    Skin empty(dir.Path(), "none.ini", &host, DrawOnlyOwner());
    EXPECT_TRUE(empty.Normal().isNull());
    EXPECT_TRUE(empty.Work().isNull());
    EXPECT_TRUE(empty.Controls().empty());
    empty.RedrawAll();  // nothing to draw, nothing breaks
}

TEST(SkinPicture, CapitalJpgIsReadAsABitmapAndLowerCaseAsJpeg) {
    test::TempDir dir;
    const QImage picture = test::Solid(8, 6, 0x2040C0);
    // The format is given explicitly, so all three files hold JPEG data and only the suffix can
    // make the loader treat them differently.
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "a.jpg").string()), "JPG", 100));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "b.JPG").string()), "JPG", 100));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "c.jpeg").string()), "JPG", 100));
    const QImage jpeg = LoadSkinPicture(dir / "a.jpg");
    ASSERT_FALSE(jpeg.isNull());
    EXPECT_EQ(jpeg.format(), QImage::Format_BGR888);
    EXPECT_EQ(jpeg.size(), QSize(8, 6));
    const SkinColour c = PixelColour(jpeg, 4, 3);
    // JPEG is lossy even at quality 100, hence the tolerance. 0x2040C0 has its red, 0xC0, in the
    // low byte and its blue, 0x20, in the high one.
    EXPECT_NEAR(RedOf(c), 0xC0, 6);
    EXPECT_NEAR(BlueOf(c), 0x20, 6);
    EXPECT_TRUE(LoadSkinPicture(dir / "b.JPG").isNull()) << "not a bitmap, so missing";
    EXPECT_FALSE(LoadSkinPicture(dir / "c.jpeg").isNull());
    EXPECT_TRUE(LoadSkinPicture(dir / "missing.bmp").isNull());
    test::WriteText(dir / "broken.jpg", "not a jpeg");
    EXPECT_TRUE(LoadSkinPicture(dir / "broken.jpg").isNull());
}

// A small JPEG whose frame header claims the given size; its data covers only 8 x 6 pixels.
std::string JpegClaiming(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    test::Solid(8, 6, 0x2040C0).save(&buffer, "JPG", 100);
    // FF C0 starts the frame header of a baseline JPEG. The length is passed because the bytes are
    // data, not text.
    const QByteArray frameMarker("\xFF\xC0", 2);
    const qsizetype at = bytes.indexOf(frameMarker);
    // ASSERT_GE cannot be used here, as it needs a function that returns void.
    EXPECT_GE(at, 0);
    // Marker, length, precision, then height and width, big-endian.
    constexpr qsizetype kHeightOffset = 5;
    // The marker takes 2 bytes, the length 2 and the precision 1, so the height starts at byte 5.
    // A height of 60000 is 0xEA60 and is stored as EA, then 60.
    bytes[at + kHeightOffset] = static_cast<char>(height >> 8);
    bytes[at + kHeightOffset + 1] = static_cast<char>(height & 0xFF);
    bytes[at + kHeightOffset + 2] = static_cast<char>(width >> 8);
    bytes[at + kHeightOffset + 3] = static_cast<char>(width & 0xFF);
    return bytes.toStdString();
}

TEST(SkinPicture, AJpegClaimingMoreThanAnyPictureIsNotDecoded) {
    test::TempDir dir;
    const struct {
        int Width, Height;
        bool Decoded;
    } cases[] = {{8, 6, true}, {64, 48, true}, {60000, 60000, false}, {65535, 400, false}};
    for (const auto& c : cases) {
        test::WriteText(dir / "claim.jpg", JpegClaiming(c.Width, c.Height));
        const QImage picture = LoadSkinPicture(dir / "claim.jpg");
        EXPECT_EQ(!picture.isNull(), c.Decoded) << c.Width << "x" << c.Height;
        if (c.Decoded) {
            EXPECT_EQ(picture.size(), QSize(c.Width, c.Height));
        }
    }
}

TEST(SkinPicture, BitmapsOfAnyDepthAreHeldAsBlueGreenRed) {
    test::TempDir dir;
    // Every pixel is index 0 into the colour table, so the loader has to look the colour up rather
    // than copy the stored byte.
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColor(0, qRgb(10, 20, 30));
    indexed.fill(0);
    ASSERT_TRUE(indexed.save(QString::fromStdString((dir / "i.bmp").string()), "BMP"));
    const QImage loaded = LoadSkinPicture(dir / "i.bmp");
    EXPECT_EQ(loaded.format(), QImage::Format_BGR888);
    EXPECT_EQ(PixelColour(loaded, 1, 1), ColourOf(10, 20, 30));
}

TEST(SkinPicture, TwentyFourBitBitmapsReadExactlyWithRowPadding) {
    test::TempDir dir;
    QImage picture(7, 5, QImage::Format_RGB888);  // 21 bytes a row: padded to 24 in the file
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Every pixel differs from its neighbours, so a wrong row length, flipped rows or
            // swapped channels would show. The largest values are 180, 200 and 200, all within a
            // byte.
            picture.setPixelColor(x, y, QColor(x * 30, y * 50, (x + y) * 20));
        }
    }
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "p.bmp").string()), "BMP"));
    const QImage loaded = LoadSkinPicture(dir / "p.bmp");
    // The size must be right before the loop reads pixels by these bounds, hence ASSERT.
    ASSERT_EQ(loaded.size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(PixelColour(loaded, x, y), ColourOf(x * 30, y * 50, (x + y) * 20))
                << x << "," << y;
        }
    }
}

TEST(SkinGeometry, AnglesGrowClockwiseOnScreen) {
    EXPECT_DOUBLE_EQ(VectorAngle(1, 0), 0);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 1), 90);
    EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), 180);
    EXPECT_DOUBLE_EQ(VectorAngle(0, -1), 270);
    // A zero vector has no direction, and 0 is the agreed answer.
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0), 0);
    // 90 - 270 is -180, and one full turn is added to bring it to 180. Equal angles give 0, not a
    // full circle.
    EXPECT_DOUBLE_EQ(SweepBetween(270, 90), 180);
    EXPECT_DOUBLE_EQ(SweepBetween(90, 90), 0);
}

}  // namespace
}  // namespace vantrel
