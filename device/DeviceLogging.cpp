/*
 * Defines the device log category, which by default passes warnings and above.
 */
#include "device/DeviceLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcDevice, "vantrel.device", QtWarningMsg)
}  // namespace vantrel
