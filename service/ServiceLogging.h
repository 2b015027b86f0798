#pragma once

#include <QLoggingCategory>

namespace vantrel {
// Why the session-bus service is not there (no bus, name taken) and what it was asked; info and
// above by default.
Q_DECLARE_LOGGING_CATEGORY(lcService)
}  // namespace vantrel
