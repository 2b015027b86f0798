/*
 * Builds a skin's controls from its description file and composes the surface in work_, which
 * starts as the normal look and is drawn over control by control. Load runs once, from the
 * constructor; the surface's pictures are read then or later by LoadPictures, and ReleasePictures
 * drops them again while the controls and the owners' picture requests stay. picturesLoaded_ gates
 * drawing and showing, so DrawButton and Present do nothing without them. DrawButton marks work_
 * dirty; Present hands it to the host and clears the mark.
 */
#include "skin/Skin.h"

#include <algorithm>

#include "skin/PictureMemory.h"
#include "skin/PictureProbe.h"
#include "skin/SkinFile.h"
#include "skin/SkinPainter.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

constexpr const char* kThumbFile = "scroll_arrow_down.bmp";
// Work is drawn at the desktop's usual resolution, so a point size means what it did there.
constexpr int kDotsPerMeter96Dpi = 3780;

}  // namespace

Skin::Skin(const std::filesystem::path& directory, const std::string& file, SkinHost* host,
           SkinOwner& owner, SkinPictures pictures)
    : host_(host), owner_(owner) {
    // The timer is set up but not started here. The lambda may hold this because the timer is a
    // member and dies with the skin.
    hoverTimer_.setInterval(kHoverIntervalMs);
    QObject::connect(&hoverTimer_, &QTimer::timeout, [this] { HandleHoverTimer(); });
    Load(directory, file, pictures);
    if (pictures == SkinPictures::Deferred) {
        return;
    }
    picturesLoaded_ = true;
    // The owner has not set its controls' parts yet: their rectangles are unknown, so the normal
    // look is kept whole.
    StartWork(CroppedLook::Cut::Whole);
    if (host_ != nullptr) {
        host_->ShowPicture(work_);
    }
}

// work_ holds the decoded normal look: the look keeps what the controls read of it.
void Skin::StartWork(CroppedLook::Cut cut) {
    // Must come before any control is drawn: afterwards work_ no longer holds the bare normal
    // look.
    looks_.Normal.Adopt(work_, cut);
    work_.setDotsPerMeterX(kDotsPerMeter96Dpi);
    work_.setDotsPerMeterY(kDotsPerMeter96Dpi);
}

void Skin::LoadPictures() {
    if (picturesLoaded_) {
        return;
    }
    work_ = normalFile_.empty() ? QImage() : LoadSkinPicture(normalFile_);
    // The linked rectangles first, so the normal look is cut to them too.
    for (const ButtonImages& images : buttonImages_) {
        if (SkinControl* b = FindButton(images.Name)) {
            ReadButtonImages(*b, images);
        }
    }
    StartWork(CroppedLook::Cut::ToControls);
    for (const auto& [name, path] : burnt_) {
        if (SkinControl* b = FindButton(name)) {
            BurnPicture(*b, path);
        }
    }
    // Set before the redraw, since DrawButton and Present return at once while it is false.
    picturesLoaded_ = true;
    RedrawAll();
}

void Skin::ReleasePictures() {
    if (!picturesLoaded_) {
        return;
    }
    picturesLoaded_ = false;
    work_ = QImage();
    looks_.Release();
    crops_.clear();
    for (auto& b : controls_) {
        b->OwnNormal = b->OwnOver = b->OwnDown = b->OwnMask = QImage();
    }
    // Changes not yet shown are not lost: LoadPictures redraws the controls from their state and
    // forces a Present.
    dirty_ = false;
}

Skin::~Skin() {
    hoverTimer_.stop();
    if (host_ != nullptr) {
        host_->KeepPicture(std::move(work_));
    }
}

void Skin::Load(const std::filesystem::path& directory, const std::string& file,
                SkinPictures pictures) {
    SkinFile skin = ReadSkinFile(directory, file);
    maskFile_ = std::move(skin.Mask);
    normalFile_ = std::move(skin.Normal);
    startPosition_ = skin.StartPosition;
    // A skin that defers its pictures reads only the pixels it takes colours from.
    std::optional<PictureProbe> probe;
    if (pictures == SkinPictures::Deferred) {
        probe.emplace(normalFile_);
        surfaceSize_ = probe->Size();
    } else {
        work_ = normalFile_.empty() ? QImage() : LoadSkinPicture(normalFile_);
        surfaceSize_ = work_.size();
    }
    looks_.Normal.SetFile(normalFile_);
    looks_.Over.SetFile(std::move(skin.Over));
    looks_.Down.SetFile(std::move(skin.Down));
    looks_.Disable.SetFile(std::move(skin.Disable));
    for (CroppedLook* look : {&looks_.Normal, &looks_.Over, &looks_.Down, &looks_.Disable}) {
        // Passed as a callback because controls_ is still empty here and owners set parts later;
        // the rectangles are those of the moment it is called.
        look->SetRects([this] { return ControlRects(); });
    }
    looks_.Thumb = LoadSkinPicture(directory / kThumbFile);
    if (!looks_.Thumb.isNull()) {
        // The key is the pixel at the left edge, halfway down: row 7 of a picture 15 high.
        looks_.ThumbKey = PixelColour(looks_.Thumb, 0, looks_.Thumb.height() / 2);
    }
    for (SkinControlLine& line : skin.Controls) {
        auto button = std::make_unique<SkinControl>();
        button->Name = std::move(line.Name);
        button->MainArea = line.Area;
        button->CaptionRect = line.Area.Rect;
        controls_.push_back(std::move(button));
    }
    // Each control takes its colours from the normal look at its centre, all read at once so a
    // probed JPEG is decoded once.
    std::vector<SkinPoint> centres;
    for (const auto& button : controls_) {
        const SkinRect& r = button->MainArea.Rect;
        // Integer halves: Left 10 and Right 31 give x = 20.
        centres.push_back({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    std::vector<std::optional<SkinColour>> colours;
    if (probe) {
        colours = probe->Colours(centres);
    } else {
        for (const SkinPoint c : centres) {
            const QImage& normal = work_;
            const bool inside = !normal.isNull() && c.X >= 0 && c.Y >= 0 && c.X < normal.width() &&
                                c.Y < normal.height();
            // A centre outside still adds an empty entry, so colours[i] belongs to controls_[i],
            // as it does with the probe.
            colours.push_back(inside ? std::optional(PixelColour(normal, c.X, c.Y)) : std::nullopt);
        }
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (colours[i]) {
            controls_[i]->MarkColour = *colours[i];
            // The caption colour is the mark colour with the kColourBits bits flipped. Without a
            // colour at the centre, both keep the values SkinControl started with.
            controls_[i]->TextColour = controls_[i]->MarkColour ^ kColourBits;
        }
    }
}

// Gives six rectangles per control, in control order, whether or not an owner has set them.
std::vector<SkinRect> Skin::ControlRects() const {
    constexpr SkinAreaId kDrawnParts[] = {SkinAreaId::SpinField, SkinAreaId::SpinUp,
                                          SkinAreaId::SpinDown, SkinAreaId::Track};
    std::vector<SkinRect> rects;
    for (const auto& button : controls_) {
        rects.push_back(button->MainArea.Rect);
        rects.push_back(button->LinkedRect);
        for (const SkinAreaId part : kDrawnParts) {
            rects.push_back(button->Area(part).Rect);
        }
    }
    return rects;
}

void Skin::DrawButton(SkinControl& button) {
    // Without pictures the state is drawn in full when they are loaded.
    if (!button.Shown || !picturesLoaded_) {
        return;
    }
    ReadOwnStatePicture(button);
    SkinPainter painter(work_, looks_);
    // Later steps paint over earlier ones: body, caption, what the kind puts over its caption,
    // then the linked picture.
    std::visit(
        [&](auto& kind) {
            kind.DrawBody(button, painter);
            painter.DrawCaption(button, kind.Caption(button));
            kind.DrawOverCaption(button, painter);
        },
        button.State);
    painter.DrawLinkedPicture(button);
    dirty_ = true;
}

// force skips the dirty check but not the one for pictures. The mark is cleared even without a
// host.
void Skin::Present(bool force) {
    if ((!force && !dirty_) || !picturesLoaded_) {
        return;
    }
    if (host_ != nullptr) {
        host_->ShowPicture(work_);
    }
    dirty_ = false;
}

void Skin::RedrawAll() {
    for (auto& button : controls_) {
        DrawButton(*button);
    }
    Present(true);
}

void Skin::BringToFront() {
    if (host_ != nullptr) {
        host_->RaiseView();
    }
}

bool Skin::ApplyRegion(SkinColour key) {
    if (host_ == nullptr) {
        return false;
    }
    // The outline is rebuilt when the key changes. A missing or unreadable mask is remembered as
    // well, so further calls with that key do not try the file again.
    if (!outline_ || outline_->Key != key) {
        const QImage mask = maskFile_.empty() ? QImage() : LoadBitmapPicture(maskFile_);
        outline_ = Outline{key, !mask.isNull(), {}};
        if (!mask.isNull()) {
            const std::vector<QRect> runs = MaskRuns(mask, key, mask.depth() == 16 ? 16 : 24);
            outline_->Region.setRects(runs.data(), static_cast<int>(runs.size()));
        }
    }
    // An earlier call with another key may have left a mask on the window, hence the clearing.
    if (!outline_->FromMask) {
        host_->ClearWindowMask();
        return false;
    }
    host_->SetWindowMask(outline_->Region);
    return true;
}

}  // namespace vantrel
