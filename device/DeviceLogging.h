#pragma once

#include <QLoggingCategory>

namespace vantrel {
// Off by default; QT_LOGGING_RULES="vantrel.device.debug=true" turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
}  // namespace vantrel
