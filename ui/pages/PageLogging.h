#pragma once

#include <QLoggingCategory>

namespace vantrel {
// Off by default; QT_LOGGING_RULES="vantrel.ui.pages.debug=true" shows what the pages show.
Q_DECLARE_LOGGING_CATEGORY(lcPages)
}  // namespace vantrel
