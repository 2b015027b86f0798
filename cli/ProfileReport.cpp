/*
 * Writes one profile to a stream, either as aligned text for people or as a JSON object for
 * scripts. Both writers read the same MouseProfile and share ReportRateText and FunctionName, so a
 * rate or a button function has the same wording in both. Values outside the known tables are
 * still reported by their raw number instead of failing. The JSON is put together by hand, so the
 * writers themselves must keep the commas, quotes and escapes right.
 */
#include "cli/ProfileReport.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/Utf16.h"
#include "core/profile/CpiStepTable.h"

namespace vantrel {

namespace {

struct RateRow {
    uint8_t Code;
    int Hertz;
};
// The codes are single bits, not positions: 4 means 500 Hz, and 3 is no rate at all. Hence
// ReportRateText searches the rows instead of indexing them.
constexpr std::array<RateRow, 4> kReportRates = {{{1, 125}, {2, 250}, {4, 500}, {8, 1000}}};

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

std::string ColourText(const ColourLevels& c) {
    return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
}

// The step is an index into CpiStepTable and is checked against its size first, so a value past
// the end is shown as "step N" rather than read out of bounds.
std::string CpiText(uint8_t step) {
    return step < CpiStepTable.size() ? std::to_string(CpiStepTable[step]) + " CPI"
                                      : "step " + std::to_string(step);
}

// Returns the text with its quotes, ready to be put into JSON. Quotes, backslashes and control
// characters are escaped; all other bytes, including those of multi-byte UTF-8 characters, pass
// through unchanged.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: the bytes of non-ASCII UTF-8 characters
                // would be negative there, compare below 0x20 and be escaped as if they were
                // control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string JsonColour(const ColourLevels& c) {
    return "{\"red\": " + std::to_string(c.Red) + ", \"green\": " + std::to_string(c.Green) +
           ", \"blue\": " + std::to_string(c.Blue) + "}";
}

std::string JsonBool(bool on) {
    return on ? "true" : "false";
}

std::string JsonEvents(const ButtonFunction& f) {
    std::string out = "[";
    // Bounded by the function's own count and by kMaxFunctionEvents, so a count larger than the
    // limit cannot lead past the last event. With no events the result is "[]".
    for (int i = 0; i < f.EventCount() && i < kMaxFunctionEvents; ++i) {
        out += (i ? ", " : "") + std::string("{\"key\": ") + std::to_string(f.EventKey(i)) +
               ", \"press\": " + JsonBool(f.IsPress(i)) + "}";
    }
    return out + "]";
}

}  // namespace

// Code 8 gives "1000 Hz"; a code without a row, such as 3, gives "code 3".
std::string ReportRateText(uint8_t code) {
    for (const RateRow& rate : kReportRates) {
        if (rate.Code == code) {
            return std::to_string(rate.Hertz) + " Hz";
        }
    }
    return "code " + std::to_string(code);
}

std::string FunctionName(const ButtonFunction& function) {
    // The label number is the key into the catalogue, and the English name of its row is used. A
    // label without a row keeps its number in the text, so the function can still be identified.
    if (const auto row = FindCatalogueRowByLabel(function.LabelString())) {
        return std::string(ButtonFunctionTable()[*row].EnglishName);
    }
    return "unknown (label " + std::to_string(function.LabelString()) + ")";
}

void WriteProfileText(std::ostream& out, int number, const MouseProfile& p) {
    out << "Profile " << number << ": " << ToUtf8(p.Name()) << "\n";
    out << "  Report rate:               " << ReportRateText(p.ReportRate()) << "\n";
    // Stored from 0, shown from 1. Adding 1 also makes the value an int, so the stream prints a
    // number.
    out << "  CPI level in use:          " << p.SelectedCpiLevel() + 1 << "\n";
    out << "  CPI levels:\n";
    for (int level = 0; level < kCpiLevelCount; ++level) {
        const CpiLevel cpi = p.Cpi(level);
        // "on " carries a trailing space to match the width of "off", which keeps the columns
        // after it aligned.
        out << "    " << level + 1 << "  " << (cpi.Enabled ? "on " : "off") << "  "
            << CpiText(cpi.Step) << "  colour " << ColourText(cpi.Colour) << "\n";
    }
    out << "  Profile colour:            " << ColourText(p.ProfileColor()) << "\n";
    // The braces widen these values to int; a uint8_t sent to a stream directly would print as a
    // character. They also refuse to compile if the source type could lose value.
    out << "  Lighting:                  " << (p.BreathMode() ? "breathing" : "steady")
        << ", brightness " << int{p.LightLevel()} << ", speed " << int{p.BreathSpeed()} << "\n";
    out << "  Wake on motion:            " << OnOff(p.MotionWakeup()) << "\n";
    out << "  Battery low level:         " << int{p.BatteryLowLevel()} << "\n";
    out << "  Buttons:\n";
    for (int button = 0; button < kButtonCount; ++button) {
        out << "    Btn" << button + 1 << "  " << FunctionName(p.Slot(button).Function()) << "\n";
    }
    out << "  Pointer speed:             " << p.PointerSpeed() << "\n";
    out << "  Enhance pointer precision: " << OnOff(p.EnhancePointerPrecision()) << "\n";
    out << "  Double-click time:         " << p.DoubleClickTime() << " ms\n";
    out << "  Wheel scroll lines:        " << p.WheelScrollLines() << "\n";
    out << "  Wheel scrolls one page:    " << OnOff(p.WheelOnePage()) << "\n";
    out << "  Pointer trails:            " << OnOff(p.PointerTrailsOn()) << ", length "
        << p.PointerTrailsLength() << "\n";
}

void WriteProfileJson(std::ostream& out, int number, const MouseProfile& p) {
    out << "{\n";
    out << "  \"profile\": " << number << ",\n";
    out << "  \"name\": " << JsonString(ToUtf8(p.Name())) << ",\n";
    // The raw code goes beside the readable rate, so a script need not take the text apart.
    out << "  \"report_rate_code\": " << int{p.ReportRate()} << ",\n";
    out << "  \"report_rate\": " << JsonString(ReportRateText(p.ReportRate())) << ",\n";
    out << "  \"selected_cpi_level\": " << int{p.SelectedCpiLevel()} + 1 << ",\n";
    out << "  \"cpi_levels\": [\n";
    for (int level = 0; level < kCpiLevelCount; ++level) {
        const CpiLevel cpi = p.Cpi(level);
        // JSON null when the step has no table entry; "step" still carries the stored number. The
        // value is built as a string so that either form is written without quotes.
        const std::string cpiValue =
            cpi.Step < CpiStepTable.size() ? std::to_string(CpiStepTable[cpi.Step]) : "null";
        out << "    {\"level\": " << level + 1 << ", \"enabled\": " << JsonBool(cpi.Enabled)
            << ", \"step\": " << int{cpi.Step} << ", \"cpi\": " << cpiValue
            << ", \"colour\": " << JsonColour(cpi.Colour) << "}"
            << (level + 1 < kCpiLevelCount ? ",\n" : "\n");
    }
    out << "  ],\n";
    out << "  \"profile_colour\": " << JsonColour(p.ProfileColor()) << ",\n";
    out << "  \"breathing\": " << JsonBool(p.BreathMode() != 0) << ",\n";
    out << "  \"brightness\": " << int{p.LightLevel()} << ",\n";
    out << "  \"breath_speed\": " << int{p.BreathSpeed()} << ",\n";
    out << "  \"wake_on_motion\": " << JsonBool(p.MotionWakeup() != 0) << ",\n";
    out << "  \"battery_low_level\": " << int{p.BatteryLowLevel()} << ",\n";
    out << "  \"buttons\": [\n";
    for (int button = 0; button < kButtonCount; ++button) {
        const ButtonFunction f = p.Slot(button).Function();
        out << "    {\"button\": " << button + 1
            << ", \"function\": " << JsonString(FunctionName(f))
            << ", \"category\": " << static_cast<int>(f.Kind())
            << ", \"label_string\": " << int{f.LabelString()}
            << ", \"single_key\": " << int{f.SingleKey()} << ", \"events\": " << JsonEvents(f)
            << "}" << (button + 1 < kButtonCount ? ",\n" : "\n");
    }
    out << "  ],\n";
    out << "  \"pointer_speed\": " << p.PointerSpeed() << ",\n";
    out << "  \"enhance_pointer_precision\": " << JsonBool(p.EnhancePointerPrecision() != 0)
        << ",\n";
    out << "  \"double_click_time\": " << p.DoubleClickTime() << ",\n";
    out << "  \"wheel_scroll_lines\": " << p.WheelScrollLines() << ",\n";
    out << "  \"wheel_one_page\": " << JsonBool(p.WheelOnePage() != 0) << ",\n";
    out << "  \"pointer_trails\": " << JsonBool(p.PointerTrailsOn() != 0) << ",\n";
    // The last member, hence no comma; a member added after it needs one put here.
    out << "  \"pointer_trails_length\": " << p.PointerTrailsLength() << "\n";
    out << "}\n";
}

}  // namespace vantrel
