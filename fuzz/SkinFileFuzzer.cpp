// A skin description file (skin_*.ini) as a window builds its skin from it, beside small state
// pictures, then what owners and the pointer do to its controls: captions, the control kinds
// with values, hover, press and release at each control, and the window shape from the mask.

#include <QGuiApplication>
#include <QImage>
#include <cstdint>

#include "fuzz/FuzzQt.h"
#include "fuzz/FuzzScratch.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"

using namespace vantrel;

namespace {

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
constexpr int kKindCount = 5;
constexpr int kRangeMax = 100;
constexpr SkinColour kMaskKey = 0xFF00FF;
constexpr int kShadeStep = 40;

class FuzzHost : public SkinHost {
public:
    void ShowPicture(const QImage& work) override { shown_ = work; }
    QPoint CursorPosition() const override { return {}; }
    void MoveWindowBy(QPoint) override {}
    bool PointerOverView() const override { return true; }
    void SetWindowMask(const QRegion&) override {}
    void ClearWindowMask() override {}
    void RaiseView() override {}

private:
    QImage shown_;
};

// The pictures a seed skin names, each in its own colours so controls take different keys.
struct SkinFolder {
    fuzz::FuzzScratch Scratch;
    SkinFolder() {
        const char* names[] = {"normal.bmp",  "over.bmp", "down.bmp",
                               "disable.bmp", "mask.bmp", "scroll_arrow_down.bmp"};
        int shade = 0;
        for (const char* name : names) {
            QImage picture(kPictureWidth, kPictureHeight, QImage::Format_BGR888);
            for (int y = 0; y < kPictureHeight; ++y) {
                for (int x = 0; x < kPictureWidth; ++x) {
                    picture.setPixel(x, y, qRgb(x * 4, y * 5, shade));
                }
            }
            picture.save(QString::fromStdString((Scratch / name).string()), "BMP");
            shade += kShadeStep;
        }
    }
};

const fuzz::FuzzScratch& Scratch() {
    static const SkinFolder folder;
    return folder.Scratch;
}

void Drive(Skin& skin) {
    int i = 0;
    for (const auto& control : skin.Controls()) {
        const std::string name = control->Name;
        const SkinRect r = control->MainArea.Rect;
        switch (i++ % kKindCount) {
            case 0:
                skin.MakeSlider(name, 0, kRangeMax, kRangeMax / 2,
                                i % 2 == 0 ? RangeDirection::Reversed : RangeDirection::Normal);
                break;
            case 1:
                skin.MakeSpin(name, 0, kRangeMax, 1, true, "1");
                break;
            case 2:
                skin.MakeGauge(name, 0, kRangeMax, kRangeMax / 3, 1, GaugeText::Shown,
                               RangeDirection::Normal);
                break;
            case 3:
                skin.SetCheckGroup(name, 0);
                break;
            default:
                skin.SetCaption(name, "caption");
                break;
        }
        const int x = r.Left + r.Width() / 2;
        const int y = r.Top + r.Height() / 2;
        skin.HandleMouse(x, y, false, true);
        skin.HandleHoverTimer();
        skin.HandleMouse(x, y, true, true);
        skin.HandleMouse(r.Right, r.Bottom, true, true);
        skin.HandleMouse(x, y, false, true);
    }
    skin.ReleaseMouse();
    skin.RedrawAll();
    skin.ApplyRegion(kMaskKey);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QGuiApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fuzz::FuzzScratch& scratch = Scratch();
    scratch.Write("skin_fuzz.ini", data, size);
    FuzzHost host;
    {
        Skin skin(scratch.Path(), "skin_fuzz.ini", &host, DrawOnlyOwner());
        Drive(skin);
    }
    {
        // A skin not on screen reads only the pixels it takes colours from.
        Skin skin(scratch.Path(), "skin_fuzz.ini", &host, DrawOnlyOwner(), SkinPictures::Deferred);
        skin.LoadPictures();
        skin.ReleasePictures();
    }
    return 0;
}
