#pragma once

// A skinned surface: built from a skin description file, it composes the picture of the whole
// surface (Work) from its state pictures, reacts to the pointer, raises events for the owner and
// offers the skin API through which owners make and drive its controls.

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "skin/SkinControl.h"
#include "skin/SkinLooks.h"
#include "skin/SkinMask.h"
#include "skin/SkinOwner.h"

namespace vantrel {

class Skin;

// What a skin needs of the window that shows it. SkinView is the real one; tests use fakes.
class SkinHost {
public:
    virtual ~SkinHost() = default;
    // Shows a composed picture, which the skin keeps alive until it shows another or hands over
    // its last one; the view takes the picture's size.
    virtual void ShowPicture(const QImage& work) = 0;
    // The skin is going: the view keeps showing its last picture.
    virtual void KeepPicture(QImage last) { ShowPicture(last); }
    // The pointer in screen pixels.
    virtual QPoint CursorPosition() const = 0;
    // Moves the top-level window by the given offset (a window drag).
    virtual void MoveWindowBy(QPoint offset) = 0;
    // Hands a window drag to the window system, where only it may move windows; false when the
    // skin moves the window itself.
    virtual bool StartSystemMove() { return false; }
    // Whether the pointer is over the view itself (not another window or child on top of it).
    virtual bool PointerOverView() const = 0;
    virtual void SetWindowMask(const QRegion& region) = 0;
    virtual void ClearWindowMask() = 0;
    virtual void RaiseView() = 0;
};

// A control's own pictures for its linked rectangle, as an owner asked for them.
struct ButtonImages {
    std::string Name;
    std::filesystem::path Directory;
    std::string Normal, Over, Down, Mask;
    SkinRect Rect;
};

// Whether a skin reads its pictures as it is built, or only when first shown.
enum class SkinPictures { Loaded, Deferred };

class Skin {
public:
    static constexpr int kHoverIntervalMs = 100;

    // directory: the skin directory; file: the skin file's name in it. The owner hears of the
    // controls' events and outlives the skin.
    Skin(const std::filesystem::path& directory, const std::string& file, SkinHost* host,
         SkinOwner& owner, SkinPictures pictures = SkinPictures::Loaded);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // A skin without its pictures keeps its controls and their state and draws nothing; loading
    // them composes the surface afresh from that state. Owners release the pictures of what is
    // not on screen.
    bool PicturesLoaded() const { return picturesLoaded_; }
    void LoadPictures();
    void ReleasePictures();
    // The size of the normal look, known whether or not the pictures are loaded.
    QSize SurfaceSize() const { return surfaceSize_; }

    // The looks; null when the skin names none or the file is unusable. Drawing keeps of the
    // hovered, pressed and disabled looks only what its controls read: these are decoded afresh.
    QImage Normal() const { return picturesLoaded_ ? looks_.Normal.Whole() : QImage(); }
    QImage Over() const { return looks_.Over.Whole(); }
    QImage Down() const { return looks_.Down.Whole(); }
    QImage Disable() const { return looks_.Disable.Whole(); }
    const QImage& Thumb() const { return looks_.Thumb; }
    SkinColour ThumbKey() const { return looks_.ThumbKey; }
    const std::filesystem::path& MaskFile() const { return maskFile_; }
    // The composed surface.
    const QImage& Work() const { return work_; }
    // Where the skin asks its window to open; -1 for centred.
    SkinPoint StartPosition() const { return startPosition_; }
    // In the skin file's order.
    const std::vector<std::unique_ptr<SkinControl>>& Controls() const { return controls_; }
    // The control that holds the pointer while the button is down.
    const SkinControl* Captured() const { return captured_; }
    // Whether a press off every control is moving the window.
    bool Dragging() const { return dragging_; }
    // Whether Work changed since it was last shown.
    bool Dirty() const { return dirty_; }

    // Drawing and showing.
    void DrawButton(SkinControl& button);
    void Present(bool force);
    void RedrawAll();
    void BringToFront();
    // Shapes the host window from the mask picture; rectangular when there is none.
    bool ApplyRegion(SkinColour key);

    // The pointer, in surface pixels, with the primary button's state and whether the window is
    // the active one.
    void HandleMouse(int x, int y, bool buttonDown, bool active);
    void ReleaseMouse();
    // Tells the owner of a control's event that did not come from the pointer (a key).
    void ReportEvent(SkinControl& control);
    bool HoverTimerRunning() const { return hoverTimer_.isActive(); }
    // One tick of the hover timer (public so views and tests can drive it).
    void HandleHoverTimer();

    // Whether a press at the point lands on the control.
    static bool Hits(const SkinControl& button, int x, int y) {
        return button.Shown && button.HitTest(button.MainArea, x, y);
    }

    // The skin API; every name that is not a control is ignored.
    SkinControl* FindButton(const std::string& name) const;
    void SetCaption(const std::string& name, const QString& text);
    void SetCaptionStyle(const std::string& name, const QString& text, const CaptionStyle& style);
    void SetEnabled(const std::string& name, bool enabled);
    void SetEnabledList(const std::vector<std::string>& names, bool enabled);
    void SetCheckGroup(const std::string& name, int group);
    void SetCheckGroupList(const std::vector<std::string>& names, int group);
    void SetChecked(const std::string& name, bool checked);
    void SetCheckedList(const std::vector<std::string>& names, bool checked);
    bool IsChecked(const std::string& name) const;
    void SetColours(const std::string& name, SkinColour text, SkinColour mark, bool redraw);
    void MakeSwatch(const std::string& name);
    void SetSwatchColour(const std::string& name, SkinColour colour);
    void MakeSpin(const std::string& name, int min, int max, int value, bool showNumber,
                  const QString& caption);
    void SetSpinValue(const std::string& name, int value, const QString& caption);
    void MakeSlider(const std::string& name, int min, int max, int value, RangeDirection direction);
    void SetSliderValue(const std::string& name, int value);
    void MakeGauge(const std::string& name, int min, int max, int value, int threshold,
                   GaugeText text, RangeDirection direction);
    void SetGaugeThreshold(const std::string& name, int percent);
    void SetGaugeValue(const std::string& name, int value);
    void MakePicture(const std::string& name);
    // What a screen reader calls a control whose caption does not name it.
    void SetAccessibleName(const std::string& name, const QString& text);
    // A field that opens a popup menu of choices when clicked.
    void MarkOpensMenu(const std::string& name);
    void LoadPicture(const std::string& name, const std::filesystem::path& directory,
                     const std::string& file);
    void LoadButtonImages(const std::string& name, const std::filesystem::path& directory,
                          const std::string& normal, const std::string& over,
                          const std::string& down, SkinRect rect, const std::string& mask);
    void LinkImageArea(const std::string& name, const std::string& areaName);

private:
    void Load(const std::filesystem::path& directory, const std::string& file,
              SkinPictures pictures);
    void Redraw(SkinControl& button);
    void UpdateControls(const SkinPointer& pointer, bool& keepTimer);
    void Drag();
    bool EventStep(const SkinPointer& pointer);
    void SetCheckedOn(SkinControl& button, bool checked);

    QImage CroppedPicture(const std::filesystem::path& path, const SkinRect& rect);
    bool BurnPicture(SkinControl& button, const std::filesystem::path& path);
    void ReadButtonImages(SkinControl& button, const ButtonImages& images);
    void ReadOwnStatePicture(SkinControl& button);
    void StartWork(CroppedLook::Cut cut);
    // Where controls read the looks.
    std::vector<SkinRect> ControlRects() const;

    SkinHost* host_;
    SkinOwner& owner_;
    SkinLooks looks_;
    QImage work_;
    std::filesystem::path maskFile_;
    std::filesystem::path normalFile_;
    SkinPoint startPosition_{-1, -1};
    std::vector<std::unique_ptr<SkinControl>> controls_;
    SkinControl* captured_ = nullptr;
    QPoint dragOrigin_;
    bool dragging_ = false;
    bool dirty_ = false;
    QSize surfaceSize_;
    bool picturesLoaded_ = false;
    // What owners put into the pictures, replayed when they are loaded again.
    std::vector<std::pair<std::string, std::filesystem::path>> burnt_;
    std::vector<ButtonImages> buttonImages_;
    using CropKey = std::tuple<std::filesystem::path, int, int>;
    std::map<CropKey, QImage> crops_;
    // The window outline, kept once made from the mask picture.
    struct Outline {
        SkinColour Key = 0;
        bool FromMask = false;
        QRegion Region;
    };
    std::optional<Outline> outline_;
    QTimer hoverTimer_;
    bool systemDrag_ = false;  // a window drag the window system carries out
};

}  // namespace vantrel
