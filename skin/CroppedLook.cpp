/*
 * Holds a picture as the crops that get read, with burnt pictures kept beside them. The first
 * question about the look, Exists or CopyTo, runs Decode, which loads the file through Whole,
 * notes its size and cuts the crops; Adopt does the same from a picture already in memory. Burn
 * draws into the crops at hand and remembers the picture, because Whole has to draw it again
 * whenever the file is read later. The const methods fill the crops, size and decoded flag, so
 * even reading changes shared state.
 */
#include "skin/CroppedLook.h"

#include <algorithm>
#include <cstring>

#include "skin/PictureFormat.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

// Equal rectangles contain each other, which is how Distinct drops duplicates.
bool Contains(const SkinRect& outer, const SkinRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// A rectangle wholly outside comes back with its right or bottom edge before the opposite one, so
// callers test Empty before using the result.
SkinRect Clip(const SkinRect& r, QSize size) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, size.width()),
            std::min(r.Bottom, size.height())};
}

// The rectangles clipped to the picture, without empty ones and ones another holds.
std::vector<SkinRect> Distinct(std::vector<SkinRect> rects, QSize size) {
    for (SkinRect& r : rects) {
        r = Clip(r, size);
    }
    std::erase_if(rects, [](const SkinRect& r) { return r.Empty(); });
    // Largest first, so a rectangle that holds another is already in kept when the smaller one is
    // tested: {0,0,10,10} is kept and {2,2,5,5} then dropped.
    std::sort(rects.begin(), rects.end(), [](const SkinRect& a, const SkinRect& b) {
        return a.Width() * a.Height() > b.Width() * b.Height();
    });
    std::vector<SkinRect> kept;
    for (const SkinRect& r : rects) {
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const SkinRect& k) { return Contains(k, r); })) {
            kept.push_back(r);
        }
    }
    return kept;
}

}  // namespace

bool CroppedLook::Exists() const {
    Decode();
    return !size_.isEmpty();
}

QImage CroppedLook::Whole() const {
    QImage whole = file_.empty() ? QImage() : LoadSkinPicture(file_);
    for (const Burnt& burnt : burnt_) {
        CopyKeyed(whole, burnt.Picture, burnt.Rect, kNoKeyColour);
    }
    return whole;
}

// Starts from Release, so pictures burnt earlier are gone and must be burnt again afterwards. A
// null picture leaves the look decoded with an empty size, and Exists then answers false without
// trying the file.
void CroppedLook::Adopt(const QImage& whole, Cut cut) {
    Release();
    decoded_ = true;
    size_ = whole.size();
    if (whole.isNull()) {
        return;
    }
    if (cut == Cut::Whole || !rects_) {
        AddCrop(whole, {0, 0, size_.width(), size_.height()});
        return;
    }
    for (const SkinRect& r : Distinct(rects_(), size_)) {
        AddCrop(whole, r);
    }
}

void CroppedLook::Burn(const SkinRect& rect, QImage picture) {
    Burnt burnt{rect, std::move(picture)};
    // A picture drawn again over the same place (the battery, every few seconds) replaces the
    // earlier one instead of piling up.
    const SkinRect covered = Extent(burnt);
    // An earlier picture goes only when the new one's extent holds all of its own; one that is
    // partly covered stays, since its uncovered part must still be drawn by Whole.
    std::erase_if(burnt_, [&](const Burnt& earlier) { return Contains(covered, Extent(earlier)); });
    burnt_.push_back(std::move(burnt));
    for (Crop& crop : crops_) {
        BurnInto(crop, burnt_.back());
    }
}

SkinRect CroppedLook::Extent(const Burnt& burnt) const {
    // Read from the picture's top-left corner at the rectangle, unless it is as large as the look.
    const QPoint origin = Origin(burnt);
    // A 20 by 20 picture at {10,10,50,30} reaches {10,10,30,30}: the picture ends before the
    // rectangle does on the right.
    return {std::max(burnt.Rect.Left, origin.x()), std::max(burnt.Rect.Top, origin.y()),
            std::min(burnt.Rect.Right, origin.x() + burnt.Picture.width()),
            std::min(burnt.Rect.Bottom, origin.y() + burnt.Picture.height())};
}

QPoint CroppedLook::Origin(const Burnt& burnt) const {
    return burnt.Picture.size() == size_ ? QPoint(0, 0) : QPoint(burnt.Rect.Left, burnt.Rect.Top);
}

void CroppedLook::BurnInto(Crop& crop, const Burnt& burnt) const {
    // Where the picture's pixels land on the whole surface, cut to this crop.
    const QPoint origin = Origin(burnt);
    const SkinRect extent = Extent(burnt);
    const SkinRect r{std::max(extent.Left, crop.Rect.Left), std::max(extent.Top, crop.Rect.Top),
                     std::min(extent.Right, crop.Rect.Right),
                     std::min(extent.Bottom, crop.Rect.Bottom)};
    if (r.Empty()) {
        return;
    }
    // From whole-look coordinates to the picture's own: with the picture's corner at (150,40) and
    // a crop starting at (100,50), the part is read from row 10 of the picture and lands at column
    // 50, row 0 of the crop.
    const QImage part =
        burnt.Picture.copy(r.Left - origin.x(), r.Top - origin.y(), r.Width(), r.Height());
    const SkinRect inCrop{r.Left - crop.Rect.Left, r.Top - crop.Rect.Top, r.Right - crop.Rect.Left,
                          r.Bottom - crop.Rect.Top};
    // A part as large as the crop is read from the crop's own corner, which is where it starts.
    CopyKeyed(crop.Pixels, part, inCrop, kNoKeyColour);
}

void CroppedLook::Decode() const {
    if (decoded_) {
        return;
    }
    // Set before loading, so a missing or unreadable file is tried once and not at every call;
    // Release allows another try.
    decoded_ = true;
    const QImage whole = Whole();
    size_ = whole.size();
    // Without a source of rectangles the size is still known, and CopyTo adds crops as they are
    // asked for.
    if (whole.isNull() || !rects_) {
        return;
    }
    for (const SkinRect& r : Distinct(rects_(), size_)) {
        AddCrop(whole, r);
    }
}

// The pointer leads into crops_ and holds until the next AddCrop or Release.
const CroppedLook::Crop* CroppedLook::Covering(const SkinRect& rect) const {
    const auto found = std::find_if(crops_.begin(), crops_.end(),
                                    [&](const Crop& crop) { return Contains(crop.Rect, rect); });
    return found == crops_.end() ? nullptr : &*found;
}

// Const because crops_ is a mutable cache. Adding another crop may move the vector's elements, so
// the reference must be used before that.
const CroppedLook::Crop& CroppedLook::AddCrop(const QImage& whole, const SkinRect& rect) const {
    crops_.push_back({rect, whole.copy(rect.Left, rect.Top, rect.Width(), rect.Height())});
    return crops_.back();
}

void CroppedLook::CopyTo(QImage& destination, const SkinRect& rect) const {
    if (destination.isNull() || !Exists()) {
        return;
    }
    // Clipped to both pictures, because the same coordinates index the rows of each in the copy
    // below.
    const SkinRect r = Clip(Clip(rect, destination.size()), size_);
    if (r.Empty()) {
        return;
    }
    const Crop* crop = Covering(r);
    if (crop == nullptr) {
        // A rectangle the controls did not have when the look was decoded: kept from now on.
        const QImage whole = Whole();
        // The file no longer gives a picture of the size first decoded: nothing is copied, as r
        // was clipped to the old size.
        if (whole.size() != size_) {
            return;
        }
        crop = &AddCrop(whole, r);
    }
    const std::size_t bytes = static_cast<std::size_t>(r.Width()) * kBytesPerPixel;
    const int dx = r.Left - crop->Rect.Left;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::memcpy(destination.scanLine(y) + r.Left * kBytesPerPixel,
                    crop->Pixels.constScanLine(y - crop->Rect.Top) + dx * kBytesPerPixel, bytes);
    }
}

// The file and the source of rectangles stay, so the next use decodes afresh, without the burnt
// pictures.
void CroppedLook::Release() {
    crops_.clear();
    burnt_.clear();
    size_ = QSize();
    decoded_ = false;
}

}  // namespace vantrel
