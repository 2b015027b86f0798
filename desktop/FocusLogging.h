#pragma once

#include <QLoggingCategory>

namespace vantrel {
// What the focus source saw and why it does not work. Off by default;
// QT_LOGGING_RULES="vantrel.focus.debug=true" turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcFocus)
}  // namespace vantrel
