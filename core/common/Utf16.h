#pragma once

// UTF-16 (names in records) to and from UTF-8 (files, terminals). Unpaired surrogates and
// malformed input become U+FFFD rather than being dropped silently.

#include <string>
#include <string_view>

namespace vantrel {

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

}  // namespace vantrel
