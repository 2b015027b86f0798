#include "skin/CroppedLook.h"

#include <algorithm>
#include <cstring>

#include "skin/PictureFormat.h"
#include "skin/SkinPicture.h"

namespace vantrel {

namespace {

bool Contains(const SkinRect& outer, const SkinRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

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
    return file_.empty() ? QImage() : LoadSkinPicture(file_);
}

void CroppedLook::Decode() const {
    if (decoded_) {
        return;
    }
    decoded_ = true;
    const QImage whole = Whole();
    size_ = whole.size();
    if (whole.isNull() || !rects_) {
        return;
    }
    for (const SkinRect& r : Distinct(rects_(), size_)) {
        AddCrop(whole, r);
    }
}

const CroppedLook::Crop* CroppedLook::Covering(const SkinRect& rect) const {
    const auto found = std::find_if(crops_.begin(), crops_.end(),
                                    [&](const Crop& crop) { return Contains(crop.Rect, rect); });
    return found == crops_.end() ? nullptr : &*found;
}

const CroppedLook::Crop& CroppedLook::AddCrop(const QImage& whole, const SkinRect& rect) const {
    crops_.push_back({rect, whole.copy(rect.Left, rect.Top, rect.Width(), rect.Height())});
    return crops_.back();
}

void CroppedLook::CopyTo(QImage& destination, const SkinRect& rect) const {
    if (destination.isNull() || !Exists()) {
        return;
    }
    const SkinRect r = Clip(Clip(rect, destination.size()), size_);
    if (r.Empty()) {
        return;
    }
    const Crop* crop = Covering(r);
    if (crop == nullptr) {
        // A rectangle the controls did not have when the look was decoded: kept from now on.
        const QImage whole = Whole();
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

void CroppedLook::Release() {
    crops_.clear();
    size_ = QSize();
    decoded_ = false;
}

}  // namespace vantrel
