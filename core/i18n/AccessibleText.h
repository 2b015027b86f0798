#pragma once

// Names that assistive technology reads for controls whose picture carries no caption (the
// close button, the six button fields, the battery gauge), in the five languages. UTF-8; "%1"
// stands for the value the caller puts in.

#include <string_view>

namespace vantrel {

enum class AccessibleText {
    Minimise,
    Close,
    Website,
    Help,
    Language,
    Battery,
    BatteryState,
    Button,
    LightColour,
    CpiLevel,
    UseCpiLevel,
    CpiStep,
    CpiColour,
    Lighting,
    SteadyLight,
    BreathingLight,
    MousePicture,
    Key,
    NoModifier,
    ReportRate,  // "%1" is the rate in hertz
    Count
};

// The text in the selected language (SelectLanguageList).
std::string_view GetAccessibleText(AccessibleText text);

}  // namespace vantrel
