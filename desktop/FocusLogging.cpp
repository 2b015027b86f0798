/*
 * Defines the category, with debug and info messages off by default.
 */
#include "desktop/FocusLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcFocus, "vantrel.focus", QtWarningMsg)
}  // namespace vantrel
