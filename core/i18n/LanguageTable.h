#pragma once

// The user-interface strings in five languages, all under one numbering (0..139), and the
// choice of the language shown. Texts are UTF-8.

#include <array>
#include <string_view>

#include "core/i18n/UiString.h"

namespace vantrel {

constexpr int kLanguageStringCount = kUiStringCount;
constexpr int kLanguageCount = 5;

using LanguageStrings = std::array<std::string_view, kLanguageStringCount>;

// Language numbers, as stored in the Language setting.
enum class UiLanguage {
    English = 0,
    ChineseSimplified = 1,
    ChineseTraditional = 2,
    Japanese = 3,
    Russian = 4
};

extern const LanguageStrings kEnglishStrings;
extern const LanguageStrings kChineseSimplifiedStrings;
extern const LanguageStrings kChineseTraditionalStrings;
extern const LanguageStrings kJapaneseStrings;
extern const LanguageStrings kRussianStrings;

// The list of a language number 0..4; English for any other number.
const LanguageStrings& LanguageTable(int language);

// The language a desktop locale ("zh_TW.UTF-8", "ja_JP", "C") stands for. English for every
// locale without a translation of its own.
UiLanguage LanguageForLocale(std::string_view locale);

// Chooses the list shown: the Language setting when it is 0..4, else the locale's language.
// Returns the language chosen.
UiLanguage SelectLanguageList(int languageSetting, std::string_view locale);
UiLanguage SelectedLanguage();

// A string of the selected list.
std::string_view GetUiString(UiString id);
// A string of the selected list by its number, as a profile record stores it; empty for a number
// outside the table.
std::string_view GetUiString(int number);

}  // namespace vantrel
