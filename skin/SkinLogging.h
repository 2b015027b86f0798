#pragma once

#include <QLoggingCategory>

namespace vantrel {
// Warnings only by default; QT_LOGGING_RULES="vantrel.skin.debug=true" turns on the rest.
Q_DECLARE_LOGGING_CATEGORY(lcSkin)
}  // namespace vantrel
