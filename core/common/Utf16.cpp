/*
 * Converts text between UTF-16 and UTF-8, one code point at a time. ToUtf8 joins surrogate pairs
 * and hands each code point to AppendUtf8. ToUtf16 lets DecodeUtf8 read one sequence and splits
 * code points from 0x10000 upwards into a pair. Bad input stops neither direction: it becomes
 * U+FFFD and the loop goes on, so such text does not survive a round trip. No state is kept
 * between calls.
 */
#include "core/common/Utf16.h"

#include <cstdint>

namespace vantrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
// Exclusive end: high halves are 0xD800 to 0xDBFF, low halves 0xDC00 to 0xDFFF.
constexpr char32_t kSurrogateEnd = 0xE000;
constexpr char32_t kSupplementaryFirst = 0x10000;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Does not check cp, so callers replace surrogates first. The ranges pick the shortest form:
// U+20AC is below 0x10000 and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < kSupplementaryFirst) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHigh(char32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool IsLow(char32_t unit) {
    return unit >= kLowSurrogateFirst && unit < kSurrogateEnd;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input yields the replacement.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). The lead byte is consumed whatever it holds, so a caller's loop moves
    // on even over bad input. The cast to unsigned matters because char may be signed.
    const auto lead = static_cast<uint8_t>(text[i++]);
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this sequence length. It rejects overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = kSupplementaryFirst;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is read next as a lead byte: E2
        // 41 gives U+FFFD and then "A".
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    // Checked only after the whole sequence is read, so a well-formed but forbidden one gives a
    // single U+FFFD: F4 90 80 80 is 0x110000, above the maximum.
    const bool surrogate = cp >= kHighSurrogateFirst && cp < kSurrogateEnd;
    return (cp < minimum || cp > kMaxCodePoint || surrogate) ? kReplacement : cp;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // The length test must come before text[i + 1], because indexing a string_view is not
        // bounds-checked.
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // Consumes the low half here; the loop's own step then passes it. D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            const char32_t low = text[++i];
            AppendUtf8(out, kSupplementaryFirst + ((unit - kHighSurrogateFirst) << 10) +
                                (low - kLowSurrogateFirst));
        } else if (IsHigh(unit) || IsLow(unit)) {
            // Replaces only this one unit. After a lone high half, the next unit is judged afresh
            // in the next round.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    // No step in the loop header: DecodeUtf8 advances i by at least one byte.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= kSupplementaryFirst) {
            // Leaves 20 bits, ten for each half. U+1F600 gives 0xF600, so the halves are 0xD800 +
            // 0x3D and 0xDC00 + 0x200.
            const char32_t v = cp - kSupplementaryFirst;
            out.push_back(static_cast<char16_t>(kHighSurrogateFirst + (v >> 10)));
            out.push_back(static_cast<char16_t>(kLowSurrogateFirst + (v & 0x3FF)));
        } else {
            // Fits one unit and is no surrogate, since DecodeUtf8 has already replaced those.
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace vantrel
