/*
 * Checks that the values in a profile record lie in their allowed ranges and reports the first one
 * that does not. Plain fields are described by tables of name, offset, width and range, which
 * CheckFields walks; button functions, whose key list varies in length, and the report rate, which
 * is a set of codes, have their own checks. Each check returns an empty optional on success, and
 * CheckProfile passes on the first problem it meets. The profile name, the reserved bytes and the
 * checksum are not examined. Nothing is corrected: the record is only read.
 */
#include "core/profile/ProfileCheck.h"

#include <algorithm>

#include "core/common/ByteImage.h"

namespace vantrel {

namespace {

// One scalar field after the button slots: a byte, or a signed 32-bit value.
struct ScalarField {
    const char* Name;
    // Counted from the start of the record, except in the CPI table, where it is counted from the
    // start of a level.
    std::size_t Offset;
    // Decides how many bytes Read takes, so it must match the field's stored width; a wrong value
    // would mix in neighbouring fields or drop the upper bytes.
    bool Wide;
    ValueRange Range;
};

using P = MouseProfile;

// Before the CPI levels, after the report rate.
constexpr std::array<ScalarField, 9> kLightingFields = {{
    {"SelectedCpiLevel", P::kSelectedCpiLevelOffset, false, range::kCpiLevelIndex},
    {"MotionWakeup", P::kMotionWakeupOffset, false, range::kSwitch},
    {"BatteryLowLevel", P::kBatteryLowLevelOffset, false, range::kBatteryLowLevel},
    {"BreathMode", P::kBreathModeOffset, false, range::kSwitch},
    {"BreathSpeed", P::kBreathSpeedOffset, false, range::kLightStep},
    {"LightLevel", P::kLightLevelOffset, false, range::kLightStep},
    {"ProfileColor.Red", P::kProfileColorOffset, false, range::kColourLevel},
    {"ProfileColor.Green", P::kProfileColorOffset + 1, false, range::kColourLevel},
    {"ProfileColor.Blue", P::kProfileColorOffset + 2, false, range::kColourLevel},
}};

// After the CPI levels: the desktop's settings.
constexpr std::array<ScalarField, 7> kPointerFields = {{
    {"PointerSpeed", P::kPointerSpeedOffset, true, range::kPointerSpeed},
    {"EnhancePointerPrecision", P::kEnhancePointerPrecisionOffset, false, range::kSwitch},
    {"DoubleClickTime", P::kDoubleClickTimeOffset, true, range::kDoubleClickTime},
    {"WheelScrollLines", P::kWheelScrollLinesOffset, true, range::kWheelScrollLines},
    {"WheelOnePage", P::kWheelOnePageOffset, false, range::kSwitch},
    {"PointerTrailsLength", P::kPointerTrailsLengthOffset, true, range::kPointerTrailsLength},
    {"PointerTrailsOn", P::kPointerTrailsOnOffset, false, range::kSwitch},
}};

// Within one CPI level.
constexpr std::array<ScalarField, 5> kCpiLevelFields = {{
    {"Enabled", P::kCpiEnabledByte, false, range::kSwitch},
    {"Red", P::kCpiColourByte, false, range::kColourLevel},
    {"Green", P::kCpiColourByte + 1, false, range::kColourLevel},
    {"Blue", P::kCpiColourByte + 2, false, range::kColourLevel},
    {"Step", P::kCpiStepByte, false, range::kCpiStep},
}};

std::string RangeText(const ValueRange& range) {
    return std::to_string(range.Min) + ".." + std::to_string(range.Max);
}

// Takes int64_t so that bytes and 32-bit fields share one range test without losing any value.
std::optional<FieldProblem> OutOfRange(const std::string& field, int64_t value,
                                       const ValueRange& range) {
    if (range.Contains(value)) {
        return std::nullopt;
    }
    return FieldProblem{field, value, RangeText(range)};
}

int64_t Read(const P::Image& bytes, const ScalarField& field, std::size_t base) {
    const std::size_t at = base + field.Offset;
    return field.Wide ? int64_t{ReadLe32(bytes, at)} : int64_t{bytes.at(at)};
}

// Prefix and base stay at their defaults for tables with record offsets. For CPI level 2 they are
// "CpiLevels[2]." and 1622 + 10 = 1632, so "Step" is read at 1636 and reported as
// "CpiLevels[2].Step".
template <std::size_t N>
std::optional<FieldProblem> CheckFields(const P::Image& bytes,
                                        const std::array<ScalarField, N>& fields,
                                        const std::string& prefix = {}, std::size_t base = 0) {
    for (const ScalarField& field : fields) {
        if (auto problem = OutOfRange(prefix + field.Name, Read(bytes, field, base), field.Range)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> CheckReportRate(const MouseProfile& profile) {
    const uint8_t rate = profile.ReportRate();
    // The rate must equal one of the listed codes; a value lying between two of them is still
    // refused, which a minimum and maximum could not express.
    if (std::find(kReportRateCodes.begin(), kReportRateCodes.end(), rate) !=
        kReportRateCodes.end()) {
        return std::nullopt;
    }
    std::string allowed;
    for (const uint8_t code : kReportRateCodes) {
        // The separator is left out before the first code, so codes 1 and 2 would read "1, 2".
        allowed += (allowed.empty() ? "" : ", ") + std::to_string(code);
    }
    return FieldProblem{"ReportRate", rate, allowed};
}

std::optional<FieldProblem> CheckCpiLevels(const MouseProfile& profile) {
    // Disabled levels are checked as well, so a bad colour or step in an unused level still fails
    // the profile.
    for (int level = 0; level < kCpiLevelCount; ++level) {
        const std::string prefix = "CpiLevels[" + std::to_string(level) + "].";
        const std::size_t base = P::kCpiLevelsOffset + P::kCpiLevelSize * level;
        if (auto problem = CheckFields(profile.Bytes(), kCpiLevelFields, prefix, base)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FieldProblem> CheckButtonFunction(const ButtonFunction& function) {
    if (auto problem = OutOfRange("SingleKey", function.SingleKey(), range::kKeyIndex)) {
        return problem;
    }
    const int count = function.EventCount();
    // Checked before the loop because the count bounds the EventKey calls; an excessive count is
    // reported without reading any event.
    if (auto problem = OutOfRange("EventCount", count, range::kEventCount)) {
        return problem;
    }
    // Only events below the count are examined, so leftover keys behind it do not fail the
    // function.
    for (int event = 0; event < count; ++event) {
        const std::string field = "EventKeys[" + std::to_string(event) + "]";
        if (auto problem = OutOfRange(field, function.EventKey(event), range::kKeyIndex)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> CheckButtonSlot(const MouseProfile& profile, int button) {
    auto problem = CheckButtonFunction(profile.Slot(button).Function());
    if (problem) {
        // Puts the slot in front of the function's field name: for button 3, "EventKeys[1]"
        // becomes "ButtonSlots[3].EventKeys[1]".
        problem->Field = "ButtonSlots[" + std::to_string(button) + "]." + problem->Field;
    }
    return problem;
}

std::optional<FieldProblem> CheckButtonSlots(const MouseProfile& profile) {
    for (int button = 0; button < kButtonCount; ++button) {
        if (auto problem = CheckButtonSlot(profile, button)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<FieldProblem> CheckProfile(const MouseProfile& profile) {
    // The groups run in record order, so with several bad groups the problem reported comes from
    // the earliest one.
    if (auto problem = CheckButtonSlots(profile)) {
        return problem;
    }
    if (auto problem = CheckReportRate(profile)) {
        return problem;
    }
    if (auto problem = CheckFields(profile.Bytes(), kLightingFields)) {
        return problem;
    }
    if (auto problem = CheckCpiLevels(profile)) {
        return problem;
    }
    return CheckFields(profile.Bytes(), kPointerFields);
}

std::string DescribeFieldProblem(const FieldProblem& problem) {
    // A problem with field "CpiLevels[2].Red", value 12 and allowed text "0..9" reads
    // "CpiLevels[2].Red is 12, allowed 0..9".
    return problem.Field + " is " + std::to_string(problem.Value) + ", allowed " + problem.Allowed;
}

}  // namespace vantrel
