#pragma once

// A state look of a surface (hovered, pressed, disabled) that is only ever read inside its
// controls: decoded the first time it is needed, cut to the rectangles the controls read, and
// the whole picture dropped.

#include <QImage>
#include <filesystem>
#include <functional>
#include <vector>

#include "skin/SkinTypes.h"

namespace vantrel {

class CroppedLook {
public:
    // The rectangles to keep, asked for when the look is decoded.
    using RectsSource = std::function<std::vector<SkinRect>()>;

    void SetFile(std::filesystem::path file) { file_ = std::move(file); }
    void SetRects(RectsSource rects) { rects_ = std::move(rects); }
    // Whether the file holds a usable picture.
    bool Exists() const;
    // Copies rect of the look into destination at the same position, clipped to both, as
    // CopyRect does with a whole picture. A rectangle no crop holds is read from the file.
    void CopyTo(QImage& destination, const SkinRect& rect) const;
    // The whole picture, decoded afresh and not kept.
    QImage Whole() const;
    void Release();

private:
    struct Crop {
        SkinRect Rect;
        QImage Pixels;
    };

    void Decode() const;
    const Crop* Covering(const SkinRect& rect) const;
    const Crop& AddCrop(const QImage& whole, const SkinRect& rect) const;

    std::filesystem::path file_;
    RectsSource rects_;
    mutable std::vector<Crop> crops_;
    mutable QSize size_;
    mutable bool decoded_ = false;
};

}  // namespace vantrel
