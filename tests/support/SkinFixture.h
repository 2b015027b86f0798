/*
 * Builds a Skin from files written to a temporary folder, so tests can drive it with mouse calls
 * and look at the outcome. Build writes the pictures and the ini text, then constructs the skin
 * with the fixture as its owner and FakeHost as its host. It has to run before Button, WorkAt,
 * Move, Press or Click, which all go through the skin pointer. Control events are collected by
 * control name in events, and what the skin asks of its window is kept in FakeHost's fields.
 */
#pragma once

// A skin directory made in the test: four solid state pictures, a thumb, a skin file with the
// controls a test asks for, and a host that records what the skin does to its window.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "skin/Skin.h"
#include "skin/SkinPicture.h"
#include "support/TempDir.h"

namespace vantrel::test {

// The state pictures' colours (0x00BBGGRR).
constexpr SkinColour kNormalColour = 0x646464;
constexpr SkinColour kOverColour = 0xC80000;  // blue
constexpr SkinColour kDownColour = 0x0000C8;  // red
constexpr SkinColour kDisableColour = 0x323232;
constexpr int kSkinWidth = 200;
constexpr int kSkinHeight = 120;

inline QImage Solid(int w, int h, SkinColour c) {
    QImage image(w, h, QImage::Format_BGR888);
    image.fill(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    return image;
}

inline void SaveBmp(const QImage& image, const std::filesystem::path& path) {
    // ASSERT_TRUE needs a function returning void. A failed save ends only this helper: the caller
    // runs on, with the test already marked as failed.
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "BMP")) << path;
}

class FakeHost : public SkinHost {
public:
    QImage Shown;
    int Shows = 0;
    QPoint Cursor;
    QPoint Moved;
    bool OverView = true;
    // Three states: no value while the host was never told about a mask, an empty region after
    // ClearWindowMask, otherwise the last region set.
    std::optional<QRegion> Mask;
    void ShowPicture(const QImage& work) override {
        Shown = work;
        ++Shows;
    }
    QPoint CursorPosition() const override { return Cursor; }
    // Offsets add up: (3, 0) and then (2, 1) leave Moved at (5, 1).
    void MoveWindowBy(QPoint offset) override { Moved += offset; }
    bool StartSystemMove() override {
        // Counted before the answer is given, so a refused request shows here too.
        ++SystemMoves;
        return SystemMovesWork;
    }
    bool SystemMovesWork = false;
    int SystemMoves = 0;
    bool PointerOverView() const override { return OverView; }
    void SetWindowMask(const QRegion& region) override { Mask = region; }
    void ClearWindowMask() override { Mask = QRegion(); }
    void RaiseView() override {}
};

class SkinFixture : public ::testing::Test, public SkinOwner {
protected:
    TempDir dir;
    FakeHost host;
    std::vector<std::string> events;
    // Declared last, so it is destroyed before the host it points to and the folder it was built
    // from.
    std::unique_ptr<Skin> skin;

    // Writes the skin file with these control lines (values of BUTTONPOS) and builds the skin.
    void Build(const std::vector<std::string>& controls, const std::string& screenExtra = "",
               bool withThumb = true, bool withDown = true) {
        SaveBmp(Solid(kSkinWidth, kSkinHeight, kNormalColour), dir / "normal.bmp");
        SaveBmp(Solid(kSkinWidth, kSkinHeight, kOverColour), dir / "over.bmp");
        SaveBmp(Solid(kSkinWidth, kSkinHeight, kDownColour), dir / "down.bmp");
        SaveBmp(Solid(kSkinWidth, kSkinHeight, kDisableColour), dir / "disable.bmp");
        if (withThumb) {
            QImage thumb = Solid(10, 10, 0xFFFFFF);
            // Pixels 2 to 7 each way turn green, a 6 by 6 centre inside a white border two pixels
            // wide.
            for (int y = 2; y < 8; ++y) {
                for (int x = 2; x < 8; ++x) {
                    SetPixelColour(thumb, x, y, 0x00FF00);
                }
            }
            SaveBmp(thumb, dir / "scroll_arrow_down.bmp");
        }
        std::string ini = "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\n";
        // Without withDown the picture is still on disk, but the skin file does not name it.
        ini += withDown ? "Down=down.bmp\n" : "";
        // screenExtra lands inside [SCREEN] and must end with a newline, or the [BUTTONPOS] header
        // would be joined to its last line.
        ini += "Disable=disable.bmp\n" + screenExtra + "[BUTTONPOS]\n";
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ini += "b" + std::to_string(i) + "=" + controls[i] + "\n";
        }
        WriteText(dir / "skin.ini", ini);
        skin = std::make_unique<Skin>(dir.Path(), "skin.ini", &host, *this);
    }

    void HandleControlEvent(Skin&, SkinControl& control) override {
        events.push_back(control.Name);
    }

    SkinControl& Button(const std::string& name) {
        SkinControl* b = skin->FindButton(name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    SkinColour WorkAt(int x, int y) const { return PixelColour(skin->Work(), x, y); }
    void Move(int x, int y) { skin->HandleMouse(x, y, false, true); }
    void Press(int x, int y) { skin->HandleMouse(x, y, true, true); }
    void Click(int x, int y) {
        // The same point twice: first with the button down, then with it up.
        Press(x, y);
        Move(x, y);
    }
};

}  // namespace vantrel::test
