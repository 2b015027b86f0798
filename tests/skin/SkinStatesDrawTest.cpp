// Every shipped skin drawn with all its controls in each state must give exactly the pixels the
// whole state pictures give: however the looks are kept, nothing of them may be lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Draws each skin found in the build's skins directory once for every pairing of control state and
// picture mode, and compares the surface with one put together by hand. All controls are forced
// into the state through their fields and the skin redraws itself. The expected surface starts as
// a copy of the normal look, and the area of each shown control is then copied over it from the
// whole picture belonging to that state. The state table holds both halves, how to enter a state
// and which picture it shows.
const fs::path kSkins = fs::path(VANTREL_BUILD_DIR) / "skins";

// A missing directory gives an empty list instead of an exception. Directory order is unspecified,
// so the names are sorted to keep the test order stable.
std::vector<std::string> SkinFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSkins, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("skin_") && entry.path().extension() == ".ini") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Looks {
    QImage Normal, Over, Down, Disable;
};

struct ControlState {
    const char* Name;
    std::function<void(SkinControl&)> Apply;
    // The whole picture the state shows.
    std::function<const QImage&(const Looks&)> Shows;
};

// Pressed and checked controls both show the down look. A disabled one falls back to the normal
// look in a skin that has no disabled picture.
const std::vector<ControlState> kStates = {
    {"normal", [](SkinControl&) {}, [](const Looks& l) -> const QImage& { return l.Normal; }},
    {"over", [](SkinControl& b) { b.MainArea.Hover = true; },
     [](const Looks& l) -> const QImage& { return l.Over; }},
    {"down",
     [](SkinControl& b) {
         b.MainArea.Hover = true;
         b.MainArea.Down = true;
     },
     [](const Looks& l) -> const QImage& { return l.Down; }},
    {"disabled", [](SkinControl& b) { b.Enabled = false; },
     [](const Looks& l) -> const QImage& { return l.Disable.isNull() ? l.Normal : l.Disable; }},
    {"checked", [](SkinControl& b) { b.Checked = true; },
     [](const Looks& l) -> const QImage& { return l.Down; }},
};

// Five states and two modes give ten pairs, all states of the first mode coming first.
std::vector<std::pair<ControlState, SkinPictures>> Combine(const std::vector<ControlState>& states,
                                                           const std::vector<SkinPictures>& modes) {
    std::vector<std::pair<ControlState, SkinPictures>> all;
    for (const SkinPictures mode : modes) {
        for (const ControlState& state : states) {
            all.emplace_back(state, mode);
        }
    }
    return all;
}

class SkinStatesDraw : public ::testing::TestWithParam<std::string> {};

// Read at once, the normal look is kept whole; read when first shown, it is cut to the controls.
TEST_P(SkinStatesDraw, EveryStateDrawsTheWholePicturesPixels) {
    for (const auto& [state, pictures] :
         Combine(kStates, {SkinPictures::Loaded, SkinPictures::Deferred})) {
        Skin skin(kSkins, GetParam(), nullptr, DrawOnlyOwner(), pictures);
        skin.LoadPictures();
        ASSERT_FALSE(skin.Normal().isNull());
        const Looks looks{skin.Normal(), skin.Over(), skin.Down(), skin.Disable()};
        // A deep copy, so building the expected surface leaves the normal look as it was.
        QImage expected = looks.Normal.copy();
        for (const auto& b : skin.Controls()) {
            // Caption text is drawn on top of the looks and is in none of the pictures.
            b->Caption.clear();
            state.Apply(*b);
            // A hidden control must leave the normal look untouched.
            if (b->Shown) {
                CopyRect(expected, state.Shows(looks), b->MainArea.Rect);
            }
        }
        skin.RedrawAll();
        // QImage compares unequal when the formats differ, so the surface is brought to the format
        // expected here.
        EXPECT_EQ(skin.Work().convertToFormat(QImage::Format_BGR888), expected)
            << state.Name << (pictures == SkinPictures::Deferred ? ", read when shown" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, SkinStatesDraw, ::testing::ValuesIn(SkinFiles()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension goes and dashes are replaced.
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace vantrel
