#pragma once

#include <QLoggingCategory>

namespace vantrel {
// Why the session-bus service is not there (no bus, the name taken) and how each call ended.
// Off by default, as the program works without it; QT_LOGGING_RULES="vantrel.service.info=true"
// (or .debug) turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcService)
}  // namespace vantrel
