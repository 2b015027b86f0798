/*
 * Builds the frame skin and the page skins, each on its own view, and passes window-wide actions
 * on to them. Build comes first, since ShowPage uses the page's skin without a null check.
 * Pictures are deferred at construction and loaded by ShowPage or LoadShownPictures, then dropped
 * again by ReleasePictures.
 */
#include "ui/WindowSkins.h"

#include "core/common/FreedMemory.h"
#include "ui/ControlNames.h"

namespace vantrel {

namespace {
constexpr const char* kFrameSkin = "skin_config.ini";
}  // namespace

template <typename Action>
void WindowSkins::ForEach(Action action) {
    // Skins may be missing before Build, after Clear or when Build stopped halfway, so each
    // pointer is tested.
    if (frame_) {
        action(*frame_);
    }
    for (auto& page : pages_) {
        if (page) {
            action(*page);
        }
    }
}

std::unique_ptr<Skin> WindowSkins::BuildSkin(QWidget& window, SkinView*& view,
                                             const std::filesystem::path& skinDir,
                                             const std::string& file, QPoint origin,
                                             SkinOwner& owner) {
    // The window owns the view as its Qt parent, while the caller owns the skin. Each holds a
    // plain pointer to the other.
    view = new SkinView(&window);
    view->move(origin);
    auto skin = std::make_unique<Skin>(skinDir, file, view, owner, SkinPictures::Deferred);
    view->SetSkin(skin.get());
    view->show();
    return skin;
}

int WindowSkins::PageOf(const Skin& skin) const {
    // Compares addresses, not contents; the frame matches no page and gives kNoPage.
    for (int page = 0; page < kPageCount; ++page) {
        if (pages_[page].get() == &skin) {
            return page;
        }
    }
    return kNoPage;
}

bool WindowSkins::Build(QWidget& window, const std::filesystem::path& skinDir, SkinOwner& owner) {
    frame_ = BuildSkin(window, frameView_, skinDir, kFrameSkin, QPoint(0, 0), owner);
    // An empty surface marks a skin that could not be used. What was built up to then stays in
    // place until Clear or another Build.
    if (frame_->SurfaceSize().isEmpty()) {
        return false;
    }
    window.setFixedSize(frame_->SurfaceSize());
    SkinControl* position = frame_->FindButton(control::kPagePosition);
    if (position == nullptr) {
        return false;
    }
    // The control only marks a spot: with its corner at 20, 60 every page view is moved to 20, 60
    // in the window. It is hidden once the pages stand there.
    const QPoint origin(position->MainArea.Rect.Left, position->MainArea.Rect.Top);
    for (int page = 0; page < kPageCount; ++page) {
        pages_[page] =
            BuildSkin(window, pageViews_[page], skinDir, kPages[page].SkinFile, origin, owner);
        if (pages_[page]->SurfaceSize().isEmpty()) {
            return false;
        }
    }
    position->Shown = false;
    return true;
}

void WindowSkins::Clear() {
    frame_.reset();
    for (auto& page : pages_) {
        page.reset();
    }
}

void WindowSkins::RedrawAll() {
    ForEach([](Skin& skin) { skin.RedrawAll(); });
}

void WindowSkins::CheckEverywhere(const std::string& name) {
    ForEach([&name](Skin& skin) { skin.SetChecked(name, true); });
}

void WindowSkins::ShowPage(int index, bool windowShown) {
    // While the window is hidden the pictures stay unloaded; LoadShownPictures fetches them when
    // it is shown.
    if (windowShown) {
        pages_[index]->LoadPictures();
    }
    pages_[index]->BringToFront();
    for (int page = 0; page < kPageCount; ++page) {
        if (pageViews_[page] != nullptr) {
            pageViews_[page]->setVisible(page == index);
        }
    }
}

void WindowSkins::LoadShownPictures(int currentPage) {
    if (!frame_) {
        return;
    }
    frame_->LoadPictures();
    // The window is shaped once, after the frame's first load; loading again after ReleasePictures
    // leaves the shape alone.
    if (!outlineApplied_) {
        frame_->ApplyRegion(kSkinWhite);
        outlineApplied_ = true;
    }
    if (pages_[currentPage]) {
        pages_[currentPage]->LoadPictures();
    }
}

void WindowSkins::ReleasePictures() {
    ForEach([](Skin& skin) { skin.ReleasePictures(); });
    ReturnFreedMemory();
}

void WindowSkins::ReleaseMouseState() {
    ForEach([](Skin& skin) { skin.ReleaseMouse(); });
}

}  // namespace vantrel
