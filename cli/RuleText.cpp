/*
 * Turns rules and focused windows into single lines of text for the terminal. Both descriptions
 * pass their free-form strings through one quoting function, which goes byte by byte: a table
 * gives the short escapes, other control bytes become hex, and the rest is copied. No state is
 * kept between calls, and an empty string comes out as a pair of quotes.
 */
#include "cli/RuleText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vantrel {

namespace {

constexpr std::pair<char, std::string_view> kShownEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}};

}  // namespace

std::string ShownText(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (const char c : text) {
        const auto* escape = std::find_if(std::begin(kShownEscapes), std::end(kShownEscapes),
                                          [c](const auto& e) { return e.first == c; });
        // Where char is signed, a UTF-8 byte such as 0xc3 is negative: without the cast it would
        // pass the test below 0x20 and index kHex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (escape != std::end(kShownEscapes)) {
            shown += escape->second;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Titles come from other programs: a raw ESC would let them drive the terminal.
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

std::string DescribeRule(const FocusRule& rule) {
    std::string text = std::string(RuleFieldName(rule.Field)) + " " +
                       std::string(RuleMatchName(rule.Match)) + " " + ShownText(rule.Pattern);
    if (!rule.IgnoreCase) {
        text += " (case-sensitive)";
    }
    // Rules store the profile counted from 0, so a stored 2 is shown as profile 3.
    text += " -> profile " + std::to_string(rule.Profile + 1);
    if (rule.IncludePointer) {
        text += ", with its pointer settings";
    }
    return text;
}

std::string DescribeWindow(const FocusedWindow& window) {
    std::string text = "class " + ShownText(window.AppId) + ", instance " +
                       ShownText(window.Instance) + ", title " + ShownText(window.Title) +
                       ", executable " + ShownText(window.Executable);
    if (window.Pid != 0) {
        text += ", pid " + std::to_string(window.Pid);
    }
    if (window.Role == WindowRole::Shell) {
        text += " (the desktop shell)";
    }
    return text;
}

}  // namespace vantrel
