/*
 * Converts through localtime_s, which here takes the result pointer first.
 */
#include "core/common/LocalTime.h"

namespace vantrel {

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}

}  // namespace vantrel
