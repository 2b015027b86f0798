// Checks the skin directory that is installed (skins-dist) against the one the build draws
// (skins): its JPEG state pictures may differ from the bitmaps by a little, nowhere visibly, and
// everything that shapes the window or is drawn with a key colour not at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "core/common/FileIo.h"
#include "core/common/IniFile.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = VANTREL_BUILD_DIR;
const fs::path kSkins = kBuild / "skins";
const fs::path kDist = kBuild / "skins-dist";

constexpr const char* kStateKeys[] = {"Normal", "Over", "Down", "Disable"};
constexpr int kChannels = 3;
// Per channel, of 255: the whole surface's mean difference, and the most a control's area or a
// tile of the surface may differ on average, so that a wrong patch cannot hide in a large mean.
constexpr double kMaxMeanDifference = 2.0;
constexpr double kMaxLocalDifference = 6.0;
constexpr int kTile = 32;
// The most a channel of a control's colour, read from the normal look at its centre, may move:
// a centre can fall on the edge of drawn text, where JPEG moves single pixels most, and a caption
// drawn a few levels lighter or darker is not told apart.
constexpr int kMaxMarkDifference = 16;
constexpr std::uintmax_t kMaxDistBytes = 10'000'000;

std::vector<std::string> SkinFiles(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("skin_") && entry.path().extension() == ".ini") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Mean absolute difference per channel inside rect, clipped to both pictures (same size).
double MeanDifference(const QImage& a, const QImage& b, const QRect& rect) {
    const QRect r = rect & a.rect();
    if (r.isEmpty()) {
        return 0;
    }
    uint64_t sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* pa = a.constScanLine(y) + r.left() * kChannels;
        const uchar* pb = b.constScanLine(y) + r.left() * kChannels;
        for (int i = 0; i < r.width() * kChannels; ++i) {
            sum += static_cast<uint64_t>(std::abs(pa[i] - pb[i]));
        }
    }
    return static_cast<double>(sum) / (static_cast<double>(r.width()) * r.height() * kChannels);
}

QRect ToQRect(const SkinRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The drawn picture and its installed form look the same: as a whole, over every control's area
// and over every tile of the surface.
void ExpectLooksTheSame(const QImage& drawn, const QImage& installed, const Skin& skin,
                        const std::string& what) {
    ASSERT_EQ(drawn.isNull(), installed.isNull()) << what << " is missing from one directory";
    if (drawn.isNull()) {
        return;
    }
    ASSERT_EQ(drawn.size(), installed.size()) << what;
    ASSERT_EQ(drawn.format(), QImage::Format_BGR888) << what;
    ASSERT_EQ(installed.format(), QImage::Format_BGR888) << what;
    EXPECT_LE(MeanDifference(drawn, installed, drawn.rect()), kMaxMeanDifference) << what;
    for (const auto& b : skin.Controls()) {
        EXPECT_LE(MeanDifference(drawn, installed, ToQRect(b->MainArea.Rect)), kMaxLocalDifference)
            << what << ", control " << b->Name;
    }
    for (int y = 0; y < drawn.height(); y += kTile) {
        for (int x = 0; x < drawn.width(); x += kTile) {
            EXPECT_LE(MeanDifference(drawn, installed, QRect(x, y, kTile, kTile)),
                      kMaxLocalDifference)
                << what << ", tile at " << x << "," << y;
        }
    }
}

void ExpectSameArea(const SkinArea& a, const SkinArea& b, const std::string& what) {
    EXPECT_EQ(a.Rect, b.Rect) << what;
    EXPECT_EQ(a.Round, b.Round) << what;
    EXPECT_EQ(a.Centre, b.Centre) << what;
    EXPECT_EQ(a.OuterRadius, b.OuterRadius) << what;
    EXPECT_EQ(a.InnerRadius, b.InnerRadius) << what;
    EXPECT_EQ(a.Arc, b.Arc) << what;
    EXPECT_EQ(a.StartPoint, b.StartPoint) << what;
    EXPECT_EQ(a.EndPoint, b.EndPoint) << what;
}

int ChannelDistance(SkinColour a, SkinColour b) {
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                     std::abs(BlueOf(a) - BlueOf(b))});
}

// A state every control of a skin is put in before the surface is composed.
struct SurfaceState {
    const char* Name;
    std::function<void(Skin&, SkinControl&)> Apply;
};

const SurfaceState kSurfaceStates[] = {
    {"normal", [](Skin&, SkinControl&) {}},
    {"disabled", [](Skin& skin, SkinControl& b) { skin.SetEnabled(b.Name, false); }},
    {"hovered", [](Skin&, SkinControl& b) { b.MainArea.Hover = true; }},
    {"pressed",
     [](Skin&, SkinControl& b) {
         b.MainArea.Hover = true;
         b.MainArea.Down = true;
     }},
};

class DistSkin : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<Skin> Drawn(SkinPictures pictures = SkinPictures::Loaded) const {
        return std::make_unique<Skin>(kSkins, GetParam(), nullptr, DrawOnlyOwner(), pictures);
    }
    std::unique_ptr<Skin> Installed(SkinPictures pictures = SkinPictures::Loaded) const {
        return std::make_unique<Skin>(kDist, GetParam(), nullptr, DrawOnlyOwner(), pictures);
    }
};

TEST_P(DistSkin, StatePicturesLookTheSame) {
    const auto drawn = Drawn();
    const auto installed = Installed();
    ASSERT_FALSE(drawn->Normal().isNull());
    ExpectLooksTheSame(drawn->Normal(), installed->Normal(), *drawn, "Normal");
    ExpectLooksTheSame(drawn->Over(), installed->Over(), *drawn, "Over");
    ExpectLooksTheSame(drawn->Down(), installed->Down(), *drawn, "Down");
    ExpectLooksTheSame(drawn->Disable(), installed->Disable(), *drawn, "Disable");
}

TEST_P(DistSkin, ComposedSurfacesLookTheSameInEveryState) {
    for (const SurfaceState& state : kSurfaceStates) {
        const auto drawn = Drawn();
        const auto installed = Installed();
        ASSERT_EQ(drawn->Controls().size(), installed->Controls().size());
        for (std::size_t i = 0; i < drawn->Controls().size(); ++i) {
            state.Apply(*drawn, *drawn->Controls()[i]);
            state.Apply(*installed, *installed->Controls()[i]);
        }
        drawn->RedrawAll();
        installed->RedrawAll();
        ExpectLooksTheSame(drawn->Work(), installed->Work(), *drawn, state.Name);
    }
}

TEST_P(DistSkin, ControlsOutlineAndThumbAreExactlyTheSame) {
    const auto drawn = Drawn();
    const auto installed = Installed();
    EXPECT_EQ(installed->SurfaceSize(), drawn->SurfaceSize());
    EXPECT_EQ(installed->StartPosition(), drawn->StartPosition());
    ASSERT_EQ(installed->Controls().size(), drawn->Controls().size());
    for (std::size_t i = 0; i < drawn->Controls().size(); ++i) {
        const SkinControl& a = *drawn->Controls()[i];
        const SkinControl& b = *installed->Controls()[i];
        EXPECT_EQ(b.Name, a.Name);
        ExpectSameArea(a.MainArea, b.MainArea, a.Name);
        EXPECT_EQ(b.CaptionRect, a.CaptionRect) << a.Name;
    }
    ASSERT_EQ(installed->MaskFile().empty(), drawn->MaskFile().empty());
    if (!drawn->MaskFile().empty()) {
        // The outline is read as a bitmap whatever the name, as the window reads it.
        const QImage mask = LoadBitmapPicture(drawn->MaskFile());
        const QImage installedMask = LoadBitmapPicture(installed->MaskFile());
        ASSERT_FALSE(mask.isNull());
        ASSERT_FALSE(installedMask.isNull()) << installed->MaskFile();
        EXPECT_EQ(installedMask.convertToFormat(QImage::Format_BGR888),
                  mask.convertToFormat(QImage::Format_BGR888));
        EXPECT_EQ(MaskRuns(installedMask, kSkinWhite, installedMask.depth()),
                  MaskRuns(mask, kSkinWhite, mask.depth()));
    }
    EXPECT_FALSE(drawn->Thumb().isNull());
    EXPECT_EQ(installed->Thumb(), drawn->Thumb());
    EXPECT_EQ(installed->ThumbKey(), drawn->ThumbKey());
}

TEST_P(DistSkin, ControlColoursMoveOnlySlightly) {
    const auto drawn = Drawn();
    const auto installed = Installed();
    ASSERT_EQ(installed->Controls().size(), drawn->Controls().size());
    for (std::size_t i = 0; i < drawn->Controls().size(); ++i) {
        EXPECT_LE(
            ChannelDistance(drawn->Controls()[i]->MarkColour, installed->Controls()[i]->MarkColour),
            kMaxMarkDifference)
            << drawn->Controls()[i]->Name;
    }
}

TEST_P(DistSkin, DeferredSkinTakesTheColoursTheLoadedOneDoes) {
    const auto loaded = Installed(SkinPictures::Loaded);
    const auto deferred = Installed(SkinPictures::Deferred);
    EXPECT_EQ(deferred->SurfaceSize(), loaded->Normal().size());
    ASSERT_EQ(deferred->Controls().size(), loaded->Controls().size());
    for (std::size_t i = 0; i < loaded->Controls().size(); ++i) {
        EXPECT_EQ(deferred->Controls()[i]->MarkColour, loaded->Controls()[i]->MarkColour)
            << loaded->Controls()[i]->Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, DistSkin, ::testing::ValuesIn(SkinFiles(kSkins)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

TEST(DistSkins, HoldEverySkinAndEveryOtherFileUnchanged) {
    ASSERT_FALSE(SkinFiles(kSkins).empty());
    EXPECT_EQ(SkinFiles(kDist), SkinFiles(kSkins));
    std::set<fs::path> statePictures;
    for (const std::string& skin : SkinFiles(kSkins)) {
        for (const char* key : kStateKeys) {
            statePictures.insert(ReadIniString(kSkins / skin, "SCREEN", key));
        }
    }
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSkins)) {
        const fs::path relative = fs::relative(entry.path(), kSkins);
        const std::string name = relative.filename().string();
        if (!entry.is_regular_file() || statePictures.contains(relative) || name.starts_with(".") ||
            (name.starts_with("skin_") && relative.extension() == ".ini")) {
            continue;
        }
        const auto bytes = ReadFileBytes(entry.path(), kMaxDistBytes);
        const auto installed = ReadFileBytes(kDist / relative, kMaxDistBytes);
        ASSERT_TRUE(installed.has_value()) << relative << " is not installed";
        EXPECT_EQ(*installed, *bytes) << relative;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST(DistSkins, FitInTenMegabytes) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kDist)) {
        if (entry.is_regular_file()) {
            total += entry.file_size();
        }
    }
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, kMaxDistBytes);
}

}  // namespace
}  // namespace vantrel
