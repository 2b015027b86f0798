#pragma once

// Human-readable and JSON descriptions of a profile for vantrel-ctl.

#include <ostream>
#include <string>

#include "core/profile/MouseProfile.h"

namespace vantrel {

// "500 Hz" for a known rate code, else "code N".
std::string ReportRateText(uint8_t code);
// The catalogue name of the function in a slot, or "unknown (label N)".
std::string FunctionName(const ButtonFunction& function);

void WriteProfileText(std::ostream& out, int number, const MouseProfile& profile);
void WriteProfileJson(std::ostream& out, int number, const MouseProfile& profile);

}  // namespace vantrel
