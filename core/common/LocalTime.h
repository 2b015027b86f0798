#pragma once

// The broken-down local time, thread-safe on every platform (std::localtime shares its result).

#include <ctime>

namespace vantrel {

std::tm LocalTime(std::time_t seconds);

}  // namespace vantrel
