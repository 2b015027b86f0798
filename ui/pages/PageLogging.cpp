/*
 * Defines the pages' log category, with warnings as its default threshold.
 */
#include "ui/pages/PageLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcPages, "vantrel.ui.pages", QtWarningMsg)
}  // namespace vantrel
