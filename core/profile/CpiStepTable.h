#pragma once

// Counts per inch of each CPI step. The mouse takes step 5 by its own code; 10000 is what the
// pages show for it.

#include <array>
#include <cstdint>

namespace vantrel {

constexpr std::array<int, 6> CpiStepTable = {1000, 2000, 3000, 4000, 7200, 10000};

}  // namespace vantrel
