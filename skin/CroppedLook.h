#pragma once

// A look of a surface that is only ever read inside its controls: decoded the first time it is
// needed (or handed over decoded), cut to the rectangles the controls read, and the whole
// picture dropped. Pictures burnt into the look stay in it, in its crops and in what is read
// from the file later.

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
    // The whole picture, decoded afresh with the burnt pictures and not kept.
    QImage Whole() const;
    enum class Cut { ToControls, Whole };
    // Takes a picture decoded elsewhere, which must be the file's: cut to the rectangles, or kept
    // whole while they are not known yet.
    void Adopt(const QImage& whole, Cut cut);
    // Draws picture into the look at rect, read from its top-left corner unless it is as large as
    // the look (as CopyKeyed does).
    void Burn(const SkinRect& rect, QImage picture);
    // How many burnt pictures the look keeps to draw again.
    std::size_t BurntCount() const { return burnt_.size(); }
    void Release();

private:
    struct Crop {
        SkinRect Rect;
        QImage Pixels;
    };
    struct Burnt {
        SkinRect Rect;
        QImage Picture;
    };

    void Decode() const;
    const Crop* Covering(const SkinRect& rect) const;
    const Crop& AddCrop(const QImage& whole, const SkinRect& rect) const;
    // Where a burnt picture's pixels land on the whole look, and where its corner goes.
    SkinRect Extent(const Burnt& burnt) const;
    QPoint Origin(const Burnt& burnt) const;
    void BurnInto(Crop& crop, const Burnt& burnt) const;

    std::filesystem::path file_;
    RectsSource rects_;
    mutable std::vector<Crop> crops_;
    std::vector<Burnt> burnt_;
    mutable QSize size_;
    mutable bool decoded_ = false;
};

}  // namespace vantrel
