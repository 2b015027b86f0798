// Checks the skin directory the build generates: every window finds its controls and pictures.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/common/IniFile.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"

namespace vantrel {
namespace {

// Loads the generated skins as the windows would and checks what those windows rely on. Each of
// the twelve listed skins must define the controls in a fixed table, name pictures that load and
// share one size, keep its controls inside the picture and leave its colour swatches nearly white.
// The remaining tests take files no skin's picture section has to name, such as battery, mouse,
// thumb and icon pictures, and check their size or a few telling pixels. Everything is read from
// the build directory, so the skins must have been generated first.
const std::filesystem::path kBuild = VANTREL_BUILD_DIR;
const std::filesystem::path kSkins = kBuild / "skins";

// Both ends are included: "Profile ", 1, 5 and " name" give "Profile 1 name" to "Profile 5 name".
// A last number below the first gives an empty list.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last,
                                  const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(prefix + std::to_string(i) + suffix);
    }
    return names;
}

// Appends the lists in the order given and keeps duplicates, so a repeated name is just looked up
// twice.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const auto& list : lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// Every control name each window uses.
const std::map<std::string, std::vector<std::string>>& RequiredControls() {
    // Built on the first call and kept, so the reference returned stays valid. The names are
    // lookup keys: spaces and odd spellings in them must match the skin files. An empty list asks
    // for no control, yet the skin is still loaded by each test.
    static const std::map<std::string, std::vector<std::string>> required = {
        {"skin_config.ini",
         Join({{"Home Page",     "Button Page",  "ADV Page",    "DPI Page",     "BUTTON_OK",
                "BUTTON_CANCEL", "BUTTON_APPLY", "Save",        "Load",         "Reset",
                "Reset All",     "BUTTON_MIN",   "BUTTON_EXIT", "WWW",          "Help",
                "Language",      "Version",      "Battery",     "BatteryImage", "Page position"},
               Numbered("Profile", 1, 5),
               Numbered("Profile ", 1, 5, " name")})},
        {"skin_home_control.ini", {}},
        {"skin_button_control.ini", Join({Numbered("Btn", 1, 6),
                                          Numbered("BtnExt", 1, 6),
                                          {"MouseImage", "Macro Edit", "BreathLightColor"}})},
        {"skin_adv_control.ini",
         {"125Hz",
          "250Hz",
          "500Hz",
          "1000Hz",
          "Enhance pointer precision",
          "Slider Pointer Speed",
          "Spin Pointer Speed",
          "Slider Double Click Speed",
          "Spin Double Click Speed",
          "Radio scrollspeed_ON_OFF",
          "Radio one page",
          "Scroll speed",
          "Spin scroll speed",
          "Slider Pointer Visibility",
          "Display Pointer Trails",
          "ReportRateCaption",
          "Lower Power",
          "Moderate Power",
          "High Power",
          "EnhancePointCaption",
          "PointSpeedCaption",
          "DoubleClickSpeedCaption",
          "ScrollSpeedCaption",
          "RadioOnePageCaption",
          "PointVisibilityCaption",
          "DisplayPointTrailsCaption",
          "ResetCaption",
          "ResetCaption1"}},
        {"skin_dpi_control.ini",
         Join({Numbered("Mode", 1, 6),
               Numbered("DPICheck", 1, 6),
               Numbered("DPI", 1, 6),
               Numbered("DPIColor", 1, 6),
               Numbered("DPIColorMode", 1, 5),
               Numbered("LightLv", 0, 3),
               Numbered("BreathSpeed", 0, 3),
               {"BreathLightFunc", "BreathLightColor", "Standard Mode", "Breath Mode", "Light",
                "Breath Speed", "DPIModeCaption", "DPIColorCaption", "BrightnessCaption",
                "BreathingCaption", "BreathLighFuncCaption"}})},
        {"skin_combo.ini",
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "None", "Ctrl", "Shift",
          "Alt", "Win+", "Single Key", "Caption Single Key"}},
        {"skin_fire_button.ini",
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "btn", "times",
          "Btn Caption", "Repeat Caption", "Repeat Hint Caption"}},
        {"skin_keyboard.ini",
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "btn", "times",
          "Btn Caption", "Repeat Caption", "Repeat Hint Caption"}},
        {"skin_macro_manager.ini",
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "BUTTON_New",
          "BUTTON_Delete", "BUTTON_List_MacroName", "BUTTON_Start_Record", "BUTTON_Delay_ON_OFF",
          "Edit_Times", "BUTTON_List_key_sequence", "Caption Macro Select", "Caption Key Sequence",
          "Repeat Caption"}},
        {"skin_select_macro.ini",
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "Macro", "repeat1",
          "repeat2", "repeat3", "Caption Macro Select"}},
        {"skin_message.ini",
         {"Caption Title", "Caption Message", "Caption Message1", "BUTTON_OK", "BUTTON_CANCEL",
          "BUTTON_EXIT"}},
        {"skin_message_hint.ini",
         {"Caption Title", "Caption Message", "Caption Message1", "BUTTON_OK1", "BUTTON_EXIT"}},
    };
    return required;
}

// The parameter is the skin's file name, which is also its key in RequiredControls. A file added
// to the list of parameters without an entry there makes at() throw, and the test fails.
class ShippedSkin : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSkin, DefinesEveryControlItsWindowUses) {
    Skin skin(kSkins, GetParam(), nullptr, DrawOnlyOwner());
    // Missing names are gathered before anything is judged, so one run reports all of them.
    std::vector<std::string> missing;
    for (const std::string& name : RequiredControls().at(GetParam())) {
        if (skin.FindButton(name) == nullptr) {
            missing.push_back(name);
        }
    }
    std::string list;
    for (const auto& name : missing) {
        // Quoted because many names contain spaces, and "Profile 1" and "Profile 1 name" are
        // different controls.
        list += " \"" + name + "\"";
    }
    EXPECT_TRUE(missing.empty()) << GetParam() << " lacks" << list;
}

TEST_P(ShippedSkin, NamesOnlyPicturesThatExistAndShareOneSize) {
    const auto screen = ReadIniSection(kSkins / GetParam(), "SCREEN");
    std::set<std::string> keys;
    QSize size;
    for (const auto& [key, value] : screen) {
        keys.insert(key);
        // The one key of the section whose value is not taken as a picture file. Another key of
        // that sort has to be skipped here as well, or its value is opened as a picture and the
        // test stops.
        if (key == "StartPosi") {
            continue;
        }
        const QImage picture = LoadSkinPicture(kSkins / value);
        ASSERT_FALSE(picture.isNull()) << GetParam() << ": " << key << "=" << value;
        // The first picture read sets the size that all later ones must have, so a mismatch is
        // reported against whichever key came first.
        if (size.isEmpty()) {
            size = picture.size();
        }
        EXPECT_EQ(picture.size(), size) << GetParam() << ": " << key;
    }
    // The loop above sees only keys that are present; this finds the ones left out.
    for (const char* key : {"Normal", "Over", "Down", "Disable"}) {
        EXPECT_TRUE(keys.contains(key)) << GetParam() << " has no " << key;
    }
}

TEST_P(ShippedSkin, ControlsLieInsideThePicture) {
    Skin skin(kSkins, GetParam(), nullptr, DrawOnlyOwner());
    const QSize size = skin.Normal().size();
    for (const auto& b : skin.Controls()) {
        const SkinRect& r = b->MainArea.Rect;
        // Right and Bottom lie one past the last pixel, so they may equal the picture's size: in a
        // picture 300 wide, a control from 260 to 300 ends on column 299 and fits.
        EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= size.width() &&
                    r.Bottom <= size.height())
            << GetParam() << ": " << b->Name;
    }
}

TEST_P(ShippedSkin, SwatchesAreNearWhiteInsideSoTheColourShows) {
    Skin skin(kSkins, GetParam(), nullptr, DrawOnlyOwner());
    const QImage normal = skin.Normal();
    for (const auto& b : skin.Controls()) {
        // Swatches are told by name alone. "DPIColor3" and "BreathLightColor" are checked, while
        // "DPIColorCaption" and "DPIColorMode2" contain the word but are passed over. A new
        // control with "Color" in its name is therefore expected to be nearly white unless one of
        // the other two words is in it.
        if (b->Name.find("Color") == std::string::npos ||
            b->Name.find("Caption") != std::string::npos ||
            b->Name.find("Mode") != std::string::npos) {
            continue;
        }
        const SkinRect& r = b->MainArea.Rect;
        // One pixel stands for the whole swatch: an area from 60 to 100 across and 40 to 60 down
        // is read at 80, 50.
        const SkinColour c = PixelColour(normal, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        EXPECT_TRUE(RedOf(c) > 224 && GreenOf(c) > 224 && BlueOf(c) > 224) << b->Name;
    }
}

// Listed by hand and not found by scanning, so a skin that was not generated fails instead of
// dropping out of the run. A new skin needs a line here and an entry in RequiredControls.
INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkin,
                         ::testing::Values("skin_config.ini", "skin_home_control.ini",
                                           "skin_button_control.ini", "skin_adv_control.ini",
                                           "skin_dpi_control.ini", "skin_combo.ini",
                                           "skin_fire_button.ini", "skin_keyboard.ini",
                                           "skin_macro_manager.ini", "skin_select_macro.ini",
                                           "skin_message.ini", "skin_message_hint.ini"));

TEST(ShippedPictures, BatteryPicturesFitTheBatteryImageControl) {
    Skin frame(kSkins, "skin_config.ini", nullptr, DrawOnlyOwner());
    // The control belongs to the skin, so the pointer is good only while frame exists.
    const SkinControl* image = frame.FindButton("BatteryImage");
    ASSERT_NE(image, nullptr);
    const QSize size(image->MainArea.Rect.Width(), image->MainArea.Rect.Height());
    std::vector<std::string> files = {"BatteryStateNone.bmp"};
    // Seven numbered pictures, 0 to 6, besides the one for no state.
    for (int i = 0; i <= 6; ++i) {
        files.push_back("BatteryState" + std::to_string(i) + ".bmp");
    }
    for (const auto& file : files) {
        // A file that is missing or cannot be read loads as a null picture of size 0 by 0, so this
        // one comparison catches that too.
        EXPECT_EQ(LoadSkinPicture(kSkins / file).size(), size) << file;
    }
}

TEST(ShippedPictures, MousePicturesFitTheMouseImageControl) {
    Skin page(kSkins, "skin_button_control.ini", nullptr, DrawOnlyOwner());
    const SkinControl* area = page.FindButton("MouseImage");
    ASSERT_NE(area, nullptr);
    const QSize size(area->MainArea.Rect.Width(), area->MainArea.Rect.Height());
    // These pictures, 0 to 6 again, lie in a directory of their own and are JPEG files.
    for (int i = 0; i <= 6; ++i) {
        const auto file = kSkins / "MouseImage" / ("MouseImage" + std::to_string(i) + ".jpg");
        EXPECT_EQ(LoadSkinPicture(file).size(), size) << file;
    }
}

TEST(ShippedPictures, ThumbHasItsKeyColourAtTheLeftMiddle) {
    const QImage thumb = LoadSkinPicture(kSkins / "scroll_arrow_down.bmp");
    ASSERT_FALSE(thumb.isNull());
    // The key colour is taken from the picture itself, at the left edge halfway down. If the knob
    // reached that point, its own colour would become the key and the centre would be equal to it.
    const SkinColour key = PixelColour(thumb, 0, thumb.height() / 2);
    EXPECT_NE(PixelColour(thumb, thumb.width() / 2, thumb.height() / 2), key) << "a knob is drawn";
}

TEST(ShippedPictures, TrayIconsAndTemplateExist) {
    for (const char* file : {"Icon.ico", "IconUnplug.ico"}) {
        // The format is named, so the file must really be an icon; a missing or unreadable one
        // gives a null image.
        const QImage icon(QString::fromStdString((kBuild / file).string()), "ICO");
        EXPECT_FALSE(icon.isNull()) << file;
    }
    // A single value stands for the whole template and is compared as text.
    EXPECT_EQ(ReadIniString(kBuild / "config-set.ini", "Setting", "VID"), "1209");
}

// Menus, panels and software centres look the icon up by size in the hicolor theme.
TEST(ShippedPictures, ApplicationIconIsDrawnAtEveryThemeSize) {
    // Each size has its own directory, such as 48x48, and its own drawing.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string extent = std::to_string(size) + "x" + std::to_string(size);
        const auto file = kBuild / "icons/hicolor" / extent / "apps/org.vantrel.Vantrel.png";
        const QImage icon(QString::fromStdString(file.string()), "PNG");
        // Stops the test before any pixel is read: a missing file gives a null image, which has
        // none. The sizes after it are then not tried.
        ASSERT_EQ(icon.size(), QSize(size, size)) << file;
        ASSERT_TRUE(icon.hasAlphaChannel()) << file;
        // Alpha 0 is fully transparent and 255 fully opaque. An image without an alpha channel
        // would report 255 in the corner as well.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corner shows the panel behind: " << file;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "the mouse is solid: " << file;
    }
}

}  // namespace
}  // namespace vantrel
