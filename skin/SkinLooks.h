#pragma once

// The pictures a skin draws its controls from: the normal look, the hovered, pressed and
// disabled looks, and the slider thumb.

#include <QImage>
#include <filesystem>

#include "skin/SkinTypes.h"

namespace vantrel {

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

struct SkinLooks {
    QImage Normal;
    LazyPicture Over, Down, Disable;
    QImage Thumb;
    SkinColour ThumbKey = 0;  // the thumb's transparent colour
};

}  // namespace vantrel
