#pragma once

// The skins of the main window: the frame and the four pages, each on its own view. Only the
// frame and the page in view hold pictures, and only while the window is shown.

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "skin/Skin.h"
#include "skin/widgets/SkinView.h"
#include "ui/WindowFrame.h"

namespace vantrel {

class WindowSkins {
public:
    // Builds the frame at the window's corner and the pages where its page position control
    // says. False when a skin is missing.
    // The owner hears of the events of every skin; PageOf tells which skin raised one.
    bool Build(QWidget& window, const std::filesystem::path& skinDir, SkinOwner& owner);

    Skin* Frame() const { return frame_.get(); }
    SkinView* FrameView() const { return frameView_; }
    Skin* Page(int index) const { return pages_.at(index).get(); }
    SkinView* PageView(int index) const { return pageViews_.at(index); }
    // The index of the page the skin shows; kNoPage for the frame.
    int PageOf(const Skin& skin) const;

    // Destroys the skins before the views they draw on.
    void Clear();
    void RedrawAll();
    // Checks the control of that name on the frame and on every page (the profile radios).
    void CheckEverywhere(const std::string& name);
    // Brings the page to the front; only it takes the focus and is read out.
    void ShowPage(int index, bool windowShown);
    void LoadShownPictures(int currentPage);
    void ReleasePictures();
    // Every skin forgets the pressed state it had.
    void ReleaseMouseState();

private:
    std::unique_ptr<Skin> BuildSkin(QWidget& window, SkinView*& view,
                                    const std::filesystem::path& skinDir, const std::string& file,
                                    QPoint origin, SkinOwner& owner);
    // Every skin built so far.
    template <typename Action>
    void ForEach(Action action);

    SkinView* frameView_ = nullptr;
    std::array<SkinView*, kPageCount> pageViews_{};
    std::unique_ptr<Skin> frame_;
    std::array<std::unique_ptr<Skin>, kPageCount> pages_;
    bool outlineApplied_ = false;
};

}  // namespace vantrel
