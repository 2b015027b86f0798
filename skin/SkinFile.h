#pragma once

// What a skin description file says: the picture of each look, where its window opens, and the
// name and sensitive area of each control, in the file's order.

#include <filesystem>
#include <string>
#include <vector>

#include "skin/SkinTypes.h"

namespace vantrel {

struct SkinControlLine {
    std::string Name;
    SkinArea Area;
};

struct SkinFile {
    // Empty where the file names no picture.
    std::filesystem::path Normal, Over, Down, Disable, Mask;
    SkinPoint StartPosition{-1, -1};
    // Lines that are not a control are left out.
    std::vector<SkinControlLine> Controls;
};

// directory: the skin directory; file: the skin file's name in it.
SkinFile ReadSkinFile(const std::filesystem::path& directory, const std::string& file);

}  // namespace vantrel
