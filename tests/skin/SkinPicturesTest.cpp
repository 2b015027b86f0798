// Pictures read when first needed, released and read again: the surface must come out the same as
// on a skin that kept its pictures all along.

#include <filesystem>
#include <functional>

#include "skin/PictureMemory.h"
#include "skin/PictureProbe.h"
#include "skin/SkinPicture.h"
#include "support/SkinFixture.h"

namespace vantrel::test {
namespace {

// Every pixel differs from its neighbours, so a picture read from the wrong row or column shows.
QImage Pattern(int w, int h, int seed) {
    // Three bytes a pixel, and QImage pads every row to a multiple of four bytes: a width of 13
    // takes 39 bytes and one of padding.
    QImage image(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The first channel steps by 7 a column and the second by 5 a row, each wrapping at
            // 256. The seed shifts these two alone, so two pictures with different seeds differ at
            // every point: (2, 3) gives 14, 15, 1 with seed 0 and 54, 55, 1 with seed 40.
            SetPixelColour(image, x, y,
                           ColourOf((x * 7 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) & 0xFF));
        }
    }
    return image;
}

// Name, left, top, width and height of each control. SetUpControls looks them up by these names,
// so a control renamed here must be renamed there too.
const std::vector<std::string> kControls = {
    "check,10,10,40,20",   "radio1,60,10,40,20", "radio2,110,10,40,20",
    "off,10,40,40,20",     "swatch,60,40,40,20", "spin,110,40,60,30",
    "picture,10,80,30,20", "own,60,80,40,30",    "gauge,110,80,80,20",
};

// Gives each test its own directory with a small skin in it, and a host that records what is
// shown. A test builds skins with Make, puts them through the same changes with SetUpControls and
// compares their surfaces.
class SkinPicturesTest : public ::testing::Test {
protected:
    TempDir dir;
    // One host serves every skin a test makes, so what it records is the work of whichever skin
    // showed last.
    FakeHost host;

    void SetUp() override {
        // The four looks have one size and seeds 40 apart, so an area drawn from the wrong look
        // differs from the right one in every pixel.
        SaveBmp(Pattern(kSkinWidth, kSkinHeight, 0), dir / "normal.bmp");
        SaveBmp(Pattern(kSkinWidth, kSkinHeight, 40), dir / "over.bmp");
        SaveBmp(Pattern(kSkinWidth, kSkinHeight, 80), dir / "down.bmp");
        SaveBmp(Pattern(kSkinWidth, kSkinHeight, 120), dir / "disable.bmp");
        // Sized as the controls they go to: 30 by 20 for "picture", 40 by 30 for "own".
        SaveBmp(Pattern(30, 20, 200), dir / "burn.bmp");
        SaveBmp(Pattern(40, 30, 160), dir / "own.bmp");
        std::string ini =
            "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\n"
            "Disable=disable.bmp\n[BUTTONPOS]\n";
        for (std::size_t i = 0; i < kControls.size(); ++i) {
            // The key is only a running number, and the control's name is part of the value: the
            // first line is c0=check,10,10,40,20.
            ini += "c" + std::to_string(i) + "=" + kControls[i] + "\n";
        }
        WriteText(dir / "skin.ini", ini);
    }

    // Every call reads the same files into a separate skin, so two skins of one test share nothing
    // but the files and the host.
    std::unique_ptr<Skin> Make(SkinPictures pictures) {
        return std::make_unique<Skin>(dir.Path(), "skin.ini", &host, DrawOnlyOwner(), pictures);
    }

    // What an owner does to a page: kinds, states, values, a burnt picture, own pictures.
    void SetUpControls(Skin& skin) {
        skin.SetCheckGroup("check", -1);
        skin.SetCheckGroupList({"radio1", "radio2"}, 0);
        skin.SetChecked("check", true);
        skin.SetChecked("radio2", true);
        skin.SetEnabled("off", false);
        skin.MakeSwatch("swatch");
        skin.SetSwatchColour("swatch", 0x2040F0);
        skin.MakeSpin("spin", 0, 9, 4, true, QString());
        skin.MakeGauge("gauge", 0, 100, 60, 20, GaugeText::Shown, RangeDirection::Normal);
        skin.MakePicture("picture");
        skin.LoadPicture("picture", dir.Path(), "burn.bmp");
        // The rectangle holds edges, not a size: "own" starts at 60, 80 and is 40 by 30, so it
        // ends at 100, 110.
        skin.LoadButtonImages("own", dir.Path(), "own.bmp", "own.bmp", "own.bmp",
                              {60, 80, 100, 110}, "");
        skin.SetCaption("check", "Check");
        skin.RedrawAll();
    }
};

TEST_F(SkinPicturesTest, DeferredSkinKnowsItsSizeAndColoursWithoutItsPictures) {
    const auto eager = Make(SkinPictures::Loaded);
    // Forgets whatever the loaded skin showed while it was built, so the count checked at the end
    // belongs to the deferred one.
    host.Shows = 0;
    const auto deferred = Make(SkinPictures::Deferred);
    EXPECT_FALSE(deferred->PicturesLoaded());
    EXPECT_TRUE(deferred->Normal().isNull());
    EXPECT_TRUE(deferred->Work().isNull());
    EXPECT_EQ(deferred->SurfaceSize(), QSize(kSkinWidth, kSkinHeight));
    // Stops here on a difference, since the loop uses one index for both lists.
    ASSERT_EQ(deferred->Controls().size(), eager->Controls().size());
    for (std::size_t i = 0; i < eager->Controls().size(); ++i) {
        EXPECT_EQ(deferred->Controls()[i]->MarkColour, eager->Controls()[i]->MarkColour) << i;
        EXPECT_EQ(deferred->Controls()[i]->TextColour, eager->Controls()[i]->TextColour) << i;
    }
    SetUpControls(*deferred);
    EXPECT_EQ(host.Shows, 0) << "a skin without pictures shows nothing";
}

TEST_F(SkinPicturesTest, LoadedLaterOrAgainTheSurfaceIsTheSameAsKeptAllAlong) {
    const auto eager = Make(SkinPictures::Loaded);
    SetUpControls(*eager);
    const auto deferred = Make(SkinPictures::Deferred);
    SetUpControls(*deferred);
    // Everything SetUpControls did came before there were any pictures, so the skin has to have
    // remembered it all and draw it now.
    deferred->LoadPictures();
    ASSERT_TRUE(deferred->PicturesLoaded());
    EXPECT_EQ(deferred->Work(), eager->Work());
    EXPECT_EQ(host.Shown, eager->Work()) << "loading shows the surface";

    // Now the roles change: the skin that had its pictures loses them and is altered without them,
    // while the other takes the same change with its pictures in place.
    eager->ReleasePictures();
    EXPECT_TRUE(eager->Work().isNull());
    eager->SetChecked("radio1", true);  // drawn once the pictures are back
    eager->LoadPictures();
    deferred->SetChecked("radio1", true);
    EXPECT_EQ(eager->Work(), deferred->Work());
}

TEST_F(SkinPicturesTest, OnlyTheLatestBurntPictureOfAControlIsReadAgain) {
    SaveBmp(Solid(30, 20, 0x123456), dir / "other.bmp");
    const auto skin = Make(SkinPictures::Loaded);
    skin->MakePicture("picture");
    // The order is burn, other, burn, so the surface must end with the pattern; other.bmp is one
    // flat colour of the same size and would show at once if it were read back instead.
    for (int i = 0; i < 3; ++i) {
        skin->LoadPicture("picture", dir.Path(), i % 2 ? "other.bmp" : "burn.bmp");
    }
    // QImage shares its pixels by reference count, so this one keeps them after the skin lets go
    // of its own.
    const QImage before = skin->Work();
    skin->ReleasePictures();
    skin->LoadPictures();
    EXPECT_EQ(skin->Work(), before);
}

TEST(PictureProbeTest, ReadsPixelsAsTheDecodedPicture) {
    TempDir dir;
    const QImage picture = Pattern(13, 7, 3);  // rows padded to four bytes
    SaveBmp(picture, dir / "p.bmp");
    PictureProbe probe(dir / "p.bmp");
    ASSERT_EQ(probe.Size(), picture.size());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            EXPECT_EQ(probe.Colour(x, y), PixelColour(picture, x, y)) << x << "," << y;
        }
    }
    // One past the last column, where the row still has its padding byte: the answer must be no
    // colour, not a neighbouring byte.
    EXPECT_EQ(probe.Colour(13, 0), std::nullopt);
    EXPECT_EQ(probe.Colour(0, -1), std::nullopt);
}

// Returns nothing because ASSERT_TRUE needs a void function. A failure here leaves only this
// helper, and the calling test goes on.
void SaveJpeg(const QImage& image, const std::filesystem::path& path, int quality) {
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG", quality)) << path;
}

TEST(PictureProbeTest, ReadsJpegPixelsAsTheDecoderDoes) {
    // Sizes that end inside a 16-pixel block; Qt's writer halves the colour, so every row is
    // interpolated from its neighbours, the hardest case for a read that stops early.
    const struct {
        int Width, Height, Quality;
    } cases[] = {{37, 29, 75}, {40, 17, 100}, {1, 1, 90}};
    for (const auto& c : cases) {
        TempDir dir;
        SaveJpeg(Pattern(c.Width, c.Height, c.Quality), dir / "p.jpg", c.Quality);
        // JPEG loses detail, so the probe is held to the decoded picture and not to the pattern
        // that was saved.
        const QImage decoded = LoadSkinPicture(dir / "p.jpg");
        ASSERT_FALSE(decoded.isNull());
        PictureProbe probe(dir / "p.jpg");
        ASSERT_EQ(probe.Size(), decoded.size());
        // Bottom row first, with points outside among them, so the order asked is not the order
        // decoded.
        std::vector<SkinPoint> points = {{-1, 0}, {c.Width, 0}, {0, c.Height}};
        for (int y = c.Height - 1; y >= 0; --y) {
            for (int x = 0; x < c.Width; ++x) {
                points.push_back({x, y});
            }
        }
        // One call for all points; the answers come back in the order of the points, with an empty
        // one for each point outside.
        const auto colours = probe.Colours(points);
        ASSERT_EQ(colours.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const SkinPoint p = points[i];
            const bool inside = p.X >= 0 && p.Y >= 0 && p.X < c.Width && p.Y < c.Height;
            EXPECT_EQ(colours[i],
                      inside ? std::optional(PixelColour(decoded, p.X, p.Y)) : std::nullopt)
                << c.Width << "x" << c.Height << " at " << p.X << "," << p.Y;
        }
        // A single question after the batch: the probe must still answer once it has read the
        // picture to its end.
        EXPECT_EQ(probe.Colour(c.Width - 1, c.Height - 1),
                  PixelColour(decoded, c.Width - 1, c.Height - 1));
    }
}

TEST(PictureProbeTest, DamagedOrMissingPicturesMeasureAsTheyLoad) {
    TempDir dir;
    SaveBmp(Pattern(20, 20, 0), dir / "cut.bmp");
    // With a 54-byte header and 60 bytes a row, 200 bytes leave two whole rows and part of a
    // third.
    std::filesystem::resize_file(dir / "cut.bmp", 200);
    WriteText(dir / "text.bmp", "not a picture");
    SaveJpeg(Pattern(64, 64, 0), dir / "cut.jpg", 90);
    std::filesystem::resize_file(dir / "cut.jpg", std::filesystem::file_size(dir / "cut.jpg") / 2);
    WriteText(dir / "text.jpg", "not a picture");
    for (const char* name :
         {"cut.bmp", "text.bmp", "missing.bmp", "cut.jpg", "text.jpg", "missing.jpg"}) {
        const QImage loaded = LoadSkinPicture(dir / name);
        PictureProbe probe(dir / name);
        // A picture that fails to load has size 0 by 0, and the probe must say exactly that; a
        // default QSize, -1 by -1, would not be equal.
        EXPECT_EQ(probe.Size(), loaded.size()) << name;
        if (!loaded.isNull()) {
            // The bottom row is the first a bitmap stores: the cut one still holds it, and the
            // rows it lost are whatever memory the decoder got, the same in no two reads. A cut
            // JPEG's lost rows are filled the same way every time.
            const int right = loaded.width() - 1, bottom = loaded.height() - 1;
            EXPECT_EQ(probe.Colour(1, bottom), PixelColour(loaded, 1, bottom)) << name;
            EXPECT_EQ(probe.Colour(right, bottom), PixelColour(loaded, right, bottom)) << name;
        }
    }
    EXPECT_TRUE(PictureProbe(dir / "text.bmp").Size().isEmpty());
    EXPECT_TRUE(PictureProbe(dir / "text.jpg").Size().isEmpty());
}

TEST(PictureProbeTest, OtherFormatsAreDecodedWhole) {
    TempDir dir;
    const QImage picture = Pattern(16, 8, 9);
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGB32)
                    .save(QString::fromStdString((dir / "p32.bmp").string()), "BMP"));
    PictureProbe probe(dir / "p32.bmp");
    ASSERT_EQ(probe.Size(), picture.size());
    // A bitmap keeps its colours, so the pattern itself is the reference here: 44, 39, 3 at this
    // point.
    EXPECT_EQ(probe.Colour(5, 6), PixelColour(picture, 5, 6));
}

TEST(AllocatePictureTest, ACopyIsEqualAndIndependent) {
    const QImage source = Pattern(21, 9, 5);
    QImage copy = CopyPicture(source);
    EXPECT_EQ(copy, source);
    SetPixelColour(copy, 3, 3, 0xABCDEF);
    EXPECT_NE(PixelColour(source, 3, 3), 0xABCDEFu);
    // Assignment copies no pixels: both names use one buffer until one of them is written.
    QImage shared = copy;
    SetPixelColour(shared, 4, 4, 0x010203);
    EXPECT_NE(PixelColour(copy, 4, 4), 0x010203u) << "a shared picture detaches when written";
    // A side of zero gives a null picture, which callers can test with isNull.
    EXPECT_TRUE(AllocatePicture(0, 5).isNull());
}

}  // namespace
}  // namespace vantrel::test
