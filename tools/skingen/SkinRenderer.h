#pragma once

#include <filesystem>

#include "tools/skingen/SkinLayout.h"

namespace vantrel::skingen {

enum class Look { Normal, Over, Down, Disable };

// The two skin directories a build makes: Skins holds every picture as the bitmap drawn, which
// tests compare pixel for pixel; Dist, the one installed, holds the state pictures as JPEG and
// the rest as in Skins.
struct SkinOutputs {
    std::filesystem::path Skins;
    std::filesystem::path Dist;
};

// Writes the skin file and its Normal, Over, Down, Disable (and Mask) pictures into both
// directories.
void RenderSkin(const SkinLayout& layout, const SkinOutputs& out);

}  // namespace vantrel::skingen
