#pragma once

// The user-interface strings and accessible names of the selected language, as Qt text.

#include <QString>

#include "core/i18n/AccessibleText.h"
#include "core/i18n/LanguageTable.h"

namespace vantrel {

// Font sizes of the skins' captions: labels beside controls, and buttons.
inline constexpr int kCaptionFontSize = 8;
inline constexpr int kButtonFontSize = 10;

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString Ui(UiString id) {
    return ToQString(GetUiString(id));
}

// A label by the number a profile record stores; empty for a number outside the tables.
inline QString UiLabel(int number) {
    return ToQString(GetUiString(number));
}

// A fixed name for a control without a caption of its own, in the selected language.
inline QString AccessibleCaption(AccessibleText text) {
    return ToQString(GetAccessibleText(text));
}

}  // namespace vantrel
