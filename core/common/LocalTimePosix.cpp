/*
 * Converts through localtime_r, which fills a buffer owned by the call.
 */
#include "core/common/LocalTime.h"

namespace vantrel {

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace vantrel
