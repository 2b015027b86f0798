/*
 * Chooses the interface language and serves strings from its list. SelectLanguageList sets
 * gSelected from the setting or, failing that, from the locale; GetUiString and SelectedLanguage
 * read it afterwards. Until the first selection the language is English.
 */
#include "core/i18n/LanguageTable.h"

namespace vantrel {

namespace {

// Shared by all text lookups. It is set only from a checked number or a rule's language, so it
// stays within 0..4 and can serve as a column index.
UiLanguage gSelected = UiLanguage::English;

// A prefix with "_" is matched against the start of the whole locale, one without it against the
// bare language code.
struct LocaleRule {
    std::string_view Prefix;
    UiLanguage Language;
};

// Longest prefixes first: zh_TW and zh_HK before the other Chinese locales.
constexpr std::array<LocaleRule, 6> kLocaleRules = {{
    {"zh_TW", UiLanguage::ChineseTraditional},
    {"zh_HK", UiLanguage::ChineseTraditional},
    {"zh_MO", UiLanguage::ChineseTraditional},
    {"zh", UiLanguage::ChineseSimplified},
    {"ja", UiLanguage::Japanese},
    {"ru", UiLanguage::Russian},
}};

}  // namespace

const LanguageStrings& LanguageTable(int language) {
    switch (language) {
        case 1:
            return kChineseSimplifiedStrings;
        case 2:
            return kChineseTraditionalStrings;
        case 3:
            return kJapaneseStrings;
        case 4:
            return kRussianStrings;
        default:
            return kEnglishStrings;
    }
}

UiLanguage LanguageForLocale(std::string_view locale) {
    // The language code ends at the territory, codeset or modifier.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    // The first match wins: "zh_TW.UTF-8" stops at zh_TW, while "zh_CN" passes the territorial
    // rules and matches "zh".
    for (const LocaleRule& rule : kLocaleRules) {
        const bool territorial = rule.Prefix.find('_') != std::string_view::npos;
        // The language code must match in full, so a longer code that merely begins with "ja" is
        // not taken for Japanese.
        if (territorial ? locale.starts_with(rule.Prefix) : language == rule.Prefix) {
            return rule.Language;
        }
    }
    return UiLanguage::English;
}

// A setting outside 0..4, such as -1, leaves the choice to the locale.
UiLanguage SelectLanguageList(int languageSetting, std::string_view locale) {
    gSelected = (languageSetting >= 0 && languageSetting < kLanguageCount)
                    ? static_cast<UiLanguage>(languageSetting)
                    : LanguageForLocale(locale);
    return gSelected;
}

UiLanguage SelectedLanguage() {
    return gSelected;
}

std::string_view GetUiString(UiString id) {
    return GetUiString(static_cast<int>(id));
}

// The range check comes first because the array's index operator does not check.
std::string_view GetUiString(int number) {
    if (number < 0 || number >= kLanguageStringCount) {
        return {};
    }
    return LanguageTable(static_cast<int>(gSelected))[number];
}

}  // namespace vantrel
