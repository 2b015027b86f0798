#pragma once

// Text to integer the way the settings files have always been read: optional sign, then decimal
// digits or a hexadecimal number introduced by "$", "0x" or "x"; nothing else may follow.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace vantrel
