/*
 * Turns text into a 32-bit integer, or nothing when any character does not belong. ParseInteger
 * strips spaces, one sign and one prefix, in that order, then adds up digits in 64 bits against a
 * limit.
 */
#include "core/common/IntegerText.h"

#include <cctype>
#include <limits>

namespace vantrel {

namespace {

constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // tolower needs an unsigned char value; a negative char would be undefined behaviour.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// Strips a hexadecimal prefix and says whether there was one.
bool TakeHexPrefix(std::string_view& text) {
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool hex = TakeHexPrefix(text);
    const int base = hex ? kHexBase : kDecimalBase;
    // Without this check a bare "-" or "$" would skip the loop and read as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    // Hexadecimal text covers the full 32 bits (FFFFFFFF is -1); decimal text must fit the sign.
    const uint64_t limit =
        hex ? std::numeric_limits<uint32_t>::max()
            : static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    uint64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checked after each digit, so value stays small enough that the next multiplication
        // cannot overflow 64 bits.
        if (value > limit) {
            return std::nullopt;
        }
    }
    const auto bits = static_cast<uint32_t>(value);
    // Negating unsigned avoids signed overflow: -2147483648 has bits 0x80000000, which negate to
    // themselves. "-$10" gives -16.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

}  // namespace vantrel
