/*
 * Guards the translated texts: tables must be complete, really translated and consistent in their
 * placeholders. The numbered strings are read straight from the tables, while the shell and rules
 * texts are read through getters that follow the selected language. That selection is shared
 * state, so tests that depend on it select a language first. The remaining tests cover how a
 * setting and a locale decide the language.
 */
#include "core/i18n/LanguageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/i18n/RulesText.h"
#include "core/i18n/ShellText.h"

namespace vantrel {
namespace {

TEST(LanguageTable, EveryLanguageHasAllStringsNonEmpty) {
    for (int language = 0; language < kLanguageCount; ++language) {
        const LanguageStrings& strings = LanguageTable(language);
        for (int n = 0; n < kLanguageStringCount; ++n) {
            EXPECT_FALSE(strings[n].empty()) << "language " << language << " string " << n;
        }
    }
}

TEST(LanguageTable, EachLanguageNamesItselfExactly) {
    const char* names[] = {"English", "中文(简体)", "中文(繁體)", "日本語", "Русский"};
    for (int language = 0; language < kLanguageCount; ++language) {
        // The list of names follows the language numbers, so a new language needs its name at the
        // same position.
        EXPECT_EQ(LanguageTable(language)[static_cast<int>(UiString::LanguageName)],
                  names[language]);
    }
}

TEST(LanguageTable, EnglishKeepsItsExactSpacing) {
    // The leading blank here and the trailing one in "VERSION: " belong to the strings; trimming a
    // table would fail these checks.
    EXPECT_EQ(kEnglishStrings[3], " Click");
    EXPECT_EQ(kEnglishStrings[117], "VERSION: ");
    EXPECT_EQ(kEnglishStrings[99], "At least one key must be \"click.\"");
    EXPECT_EQ(kEnglishStrings[0], "LB");
    EXPECT_EQ(kEnglishStrings[139],
              "Number of times (range 0 to 20, 0 represents a simple keypress)");
}

TEST(LanguageTable, TranslationsAreNotEnglishLeftBehind) {
    // Strings whose English word is the usual one everywhere: CPI, CPI +/-, OK, key caps.
    auto shared = [](int n) {
        // These numbers are exempt from the comparison; a string that rightly equals its English
        // one has to be added here.
        return n == 9 || n == 93 || n == 31 || n == 32 || n == 85 || n == 57 || n == 12 ||
               (n >= 62 && n <= 64);
    };
    // Starts at 1 because language 0 is English itself.
    for (int language = 1; language < kLanguageCount; ++language) {
        int same = 0;
        for (int n = 0; n < kLanguageStringCount; ++n) {
            if (!shared(n) && LanguageTable(language)[n] == kEnglishStrings[n]) {
                ++same;
                ADD_FAILURE() << "language " << language << " string " << n << " is English";
            }
        }
        EXPECT_EQ(same, 0);
    }
}

// The "%1", "%2" a text holds, in any order.
std::multiset<std::string> Placeholders(std::string_view text) {
    // A multiset keeps repeats, so a translation that uses "%1" twice where English has it once is
    // noticed.
    std::multiset<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        // Only a percent sign followed by 1 to 9 counts. "100% of %1" gives just "%1", and a
        // percent sign at the very end is skipped without reading past the text.
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
            found.insert(std::string(text.substr(at, 2)));
        }
    }
    return found;
}

// Every text of a table in every language, translated, with the placeholders English has.
template <typename Text>
void ExpectEveryTextTranslated(std::string_view (*get)(Text)) {
    constexpr int kEnglish = static_cast<int>(UiLanguage::English);
    for (int n = 0; n < static_cast<int>(Text::Count); ++n) {
        const auto text = static_cast<Text>(n);
        SelectLanguageList(kEnglish, "");
        // Copied into a string of its own, since the selection changes below while the English
        // text is still needed.
        const std::string english(get(text));
        ASSERT_FALSE(english.empty()) << "text " << n;
        for (int language = kEnglish + 1; language < kLanguageCount; ++language) {
            SelectLanguageList(language, "");
            const std::string_view translated = get(text);
            EXPECT_FALSE(translated.empty()) << "language " << language << " text " << n;
            EXPECT_NE(translated, english) << "language " << language << " text " << n;
            // A lost or extra placeholder would drop a value or leave a bare "%2" in the shown
            // text, but a translation may reorder them.
            EXPECT_EQ(Placeholders(translated), Placeholders(english))
                << "language " << language << " text " << n;
        }
    }
    // Puts English back so that the last language tried does not stay selected for later tests.
    SelectLanguageList(kEnglish, "");
}

TEST(ShellTexts, EveryLanguageTranslatesEachWithTheSamePlaceholders) {
    // The getter's parameter type decides Text, and its Count ends the loop, so new texts are
    // covered without a change here.
    ExpectEveryTextTranslated(GetShellText);
}

TEST(RulesTexts, EveryLanguageTranslatesEachWithTheSamePlaceholders) {
    ExpectEveryTextTranslated(GetRulesText);
}

TEST(LanguageTable, JapaneseTellsTheTwoClicksApart) {
    // The two entries are separate strings, and Japanese must not word them alike.
    EXPECT_NE(kJapaneseStrings[13], kJapaneseStrings[136]);
}

struct LocaleCase {
    const char* Locale;
    UiLanguage Language;
};

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, FallsBackToEnglish) {
    // The language code counts as a whole: "jam_JM" begins with "ja" but is not Japanese. For
    // Chinese the region decides, so zh_TW and zh_HK are traditional while zh_CN and zh_SG are
    // simplified.
    EXPECT_EQ(LanguageForLocale(GetParam().Locale), GetParam().Language) << GetParam().Locale;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleLanguage,
    ::testing::Values(LocaleCase{"en_US.UTF-8", UiLanguage::English},
                      LocaleCase{"en_GB.UTF-8", UiLanguage::English},
                      LocaleCase{"de_DE.UTF-8", UiLanguage::English},
                      LocaleCase{"C", UiLanguage::English}, LocaleCase{"", UiLanguage::English},
                      LocaleCase{"zh_CN.UTF-8", UiLanguage::ChineseSimplified},
                      LocaleCase{"zh_SG", UiLanguage::ChineseSimplified},
                      LocaleCase{"zh_TW.UTF-8", UiLanguage::ChineseTraditional},
                      LocaleCase{"zh_HK", UiLanguage::ChineseTraditional},
                      LocaleCase{"ja_JP.UTF-8", UiLanguage::Japanese},
                      LocaleCase{"ja", UiLanguage::Japanese},
                      LocaleCase{"ru_RU.UTF-8", UiLanguage::Russian},
                      LocaleCase{"ru_UA", UiLanguage::Russian},
                      LocaleCase{"jam_JM", UiLanguage::English}));

TEST(SelectLanguageList, SettingWinsThenTheLocale) {
    // A valid number wins over the locale: 3 gives Japanese despite "ru_RU". Both -1 and 9 lie
    // outside the languages, so there the locale decides.
    EXPECT_EQ(SelectLanguageList(3, "ru_RU"), UiLanguage::Japanese);
    EXPECT_EQ(GetUiString(77), "日本語");
    EXPECT_EQ(SelectLanguageList(-1, "ru_RU"), UiLanguage::Russian);
    EXPECT_EQ(SelectLanguageList(9, "zh_TW"), UiLanguage::ChineseTraditional);
    EXPECT_EQ(SelectLanguageList(-1, "de_DE"), UiLanguage::English);
    // Reports the outcome of the latest selection, not the number that was passed in.
    EXPECT_EQ(SelectedLanguage(), UiLanguage::English);
}

TEST(GetUiString, IsEmptyOutsideTheNumbering) {
    // The texts checked below are English, so the result must not depend on what an earlier test
    // selected.
    SelectLanguageList(0, "");
    // The last valid number is 139, so 140 is the first one past the end; it gives an empty text
    // instead of reading outside the table.
    EXPECT_EQ(GetUiString(140), "");
    EXPECT_EQ(GetUiString(-1), "");
    EXPECT_EQ(GetUiString(139).substr(0, 6), "Number");
    EXPECT_EQ(GetUiString(0), "LB");
}

}  // namespace
}  // namespace vantrel
