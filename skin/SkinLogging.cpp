/*
 * Defines the skin logging category with warnings as its default threshold.
 */
#include "skin/SkinLogging.h"

namespace vantrel {
Q_LOGGING_CATEGORY(lcSkin, "vantrel.skin", QtWarningMsg)
}  // namespace vantrel
