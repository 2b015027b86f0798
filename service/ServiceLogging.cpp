#include "service/ServiceLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcService, "vantrel.service", QtInfoMsg)
}  // namespace vantrel
