/*
 * Defines the service's log category, with warnings as its default threshold.
 */
#include "service/ServiceLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcService, "vantrel.service", QtWarningMsg)
}  // namespace vantrel
