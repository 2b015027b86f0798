#pragma once

// A skinned surface: built from a skin description file, it composes the picture of the whole
// surface (Work) from its state pictures, reacts to the pointer, raises events for the owner and
// offers the skin API through which owners make and drive its controls.

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "skin/SkinTypes.h"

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

using SkinEventHandler = std::function<void(Skin& skin, SkinControl& button)>;

// A state picture of the surface, read from its file the first time it is needed: a hovered,
// pressed or disabled look costs nothing until some control shows it.
class LazyPicture {
public:
    void SetFile(std::filesystem::path file) { file_ = std::move(file); }
    const QImage& Get() const;
    void Release();

private:
    std::filesystem::path file_;
    mutable QImage picture_;
    mutable bool loaded_ = false;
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

    // directory: the skin directory; file: the skin file's name in it.
    Skin(const std::filesystem::path& directory, const std::string& file, SkinHost* host,
         SkinEventHandler handler, SkinPictures pictures = SkinPictures::Loaded);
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

    // The state pictures; null when the skin names none or the file is unusable.
    const QImage& Over() const { return over_.Get(); }
    const QImage& Down() const { return down_.Get(); }
    const QImage& Disable() const { return disable_.Get(); }

    // Pictures and state, read by owners, views and tests.
    QImage Normal, Thumb;
    SkinColour ThumbKey = 0;
    std::filesystem::path MaskFile;
    QImage Work;
    SkinPoint StartPosition{-1, -1};
    std::vector<std::unique_ptr<SkinControl>> Buttons;
    SkinControl* Captured = nullptr;
    QPoint DragOrigin;
    bool Dragging = false;
    bool Dirty = false;
    SkinEventHandler OnButtonEvent;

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
    bool HoverTimerRunning() const { return hoverTimer_.isActive(); }
    // One tick of the hover timer (public so views and tests can drive it).
    void OnHoverTimer();

    // Whether a press at the point lands on the control.
    bool Hits(const SkinControl& button, int x, int y) const {
        return button.Shown && HitTest(button, button.MainArea, x, y);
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
    void MakeSlider(const std::string& name, int min, int max, int value, bool reversed);
    void SetSliderValue(const std::string& name, int value);
    void MakeGauge(const std::string& name, int min, int max, int value, int threshold,
                   bool showText, bool reversed);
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

    // Gauge caption of a value: "" without text, "?" when negative, else the percentage.
    static QString GaugeCaption(const SkinControl& button, int value);

private:
    void Load(const std::filesystem::path& directory, const std::string& file,
              SkinPictures pictures);
    void Redraw(SkinControl& button);
    const QImage* StatePicture(const SkinControl& button, const SkinArea& area) const;
    void CopyArea(const SkinControl& button, const SkinArea& area);
    void DrawSliderFill(SkinControl& button);
    void DrawThumb(SkinControl& button);
    void DrawPointer(SkinControl& button);
    void DrawGauge(SkinControl& button);
    void DrawCaption(SkinControl& button);
    void PaintSwatch(SkinControl& button);
    void DrawLinkedRect(SkinControl& button);

    bool UpdateArea(SkinControl& button, SkinAreaId id, int x, int y, bool buttonDown, bool active);
    void UpdateButton(SkinControl& button, int x, int y, bool buttonDown, bool active);
    bool HitTest(const SkinControl& button, const SkinArea& area, int x, int y) const;
    bool EventStep(bool buttonDown, bool active);
    void SetSpinValueNoRedraw(SkinControl& button, int value, const QString& caption);
    void SetSliderValueNoRedraw(SkinControl& button, int value);
    void PlaceThumb(SkinControl& button);
    void KeepThumbInTrack(SkinControl& button);
    bool ValueFromPoint(SkinControl& button, int x, int y);
    void SetCheckedOn(SkinControl& button, bool checked);

    QImage CroppedPicture(const std::filesystem::path& path, const SkinRect& rect);
    bool BurnPicture(SkinControl& button, const std::filesystem::path& path);
    void ReadButtonImages(SkinControl& button, const ButtonImages& images);
    void StartWork();

    SkinHost* host_;
    std::filesystem::path normalFile_;
    LazyPicture over_, down_, disable_;
    QSize surfaceSize_;
    bool picturesLoaded_ = false;
    // What owners put into the pictures, replayed when they are loaded again.
    std::vector<std::pair<std::string, std::filesystem::path>> burnt_;
    std::vector<ButtonImages> buttonImages_;
    using CropKey = std::tuple<std::filesystem::path, int, int>;
    std::map<CropKey, QImage> crops_;
    QTimer hoverTimer_;
    bool systemDrag_ = false;  // a window drag the window system carries out
    int lastX_ = 0;            // the point of the mouse handling in progress, for the event step
    int lastY_ = 0;
};

// The horizontal runs of the mask's non-key pixels, one row at a time, as the window outline.
// displayDepth is the bits per pixel the comparison is made at (16: 5-6-5 precision).
std::vector<QRect> MaskRuns(const QImage& mask, SkinColour key, int displayDepth);

}  // namespace vantrel
