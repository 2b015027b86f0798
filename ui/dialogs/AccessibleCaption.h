#pragma once

// A fixed accessible name of the selected language, as windows hand it to their skins.

#include <QString>

#include "core/i18n/AccessibleText.h"

namespace vantrel {

inline QString AccessibleCaption(AccessibleText text) {
    const std::string_view name = GetAccessibleText(text);
    return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

}  // namespace vantrel
