#pragma once

#include <filesystem>

#include "tools/skingen/SkinLayout.h"

namespace vantrel::skingen {

enum class Look { Normal, Over, Down, Disable };

// Writes the skin file and its Normal, Over, Down, Disable (and Mask) pictures into outDir.
void RenderSkin(const SkinLayout& layout, const std::filesystem::path& outDir);

}  // namespace vantrel::skingen
