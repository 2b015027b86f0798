// What a screen reader is told of every skinned window, in each of the five languages: every
// control it is given has a name, none is a skin's internal control name, no empty label is
// given at all, and every name is in the language chosen.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <set>

#include "core/i18n/AccessibleText.h"
#include "core/i18n/LanguageTable.h"
#include "core/i18n/ShellText.h"
#include "support/MainWindowFixture.h"
#include "ui/SkinnedWindowTour.h"

namespace vantrel {
namespace {

// Every word of Latin letters in the selected language's texts, in lower case.
std::set<QString> LatinWords() {
    static const QRegularExpression kWord("[A-Za-z]{2,}");
    std::set<QString> words;
    auto add = [&](std::string_view text) {
        const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        for (const auto& match : kWord.globalMatch(q)) {
            words.insert(match.captured().toLower());
        }
    };
    for (int i = 0; i < kUiStringCount; ++i) {
        add(GetUiString(i));
    }
    for (int i = 0; i < static_cast<int>(AccessibleText::Count); ++i) {
        add(GetAccessibleText(static_cast<AccessibleText>(i)));
    }
    for (int i = 0; i < static_cast<int>(ShellText::Count); ++i) {
        add(GetShellText(static_cast<ShellText>(i)));
    }
    return words;
}

// Words only English has: a name holding one was left in English.
std::set<QString> EnglishOnlyWords(UiLanguage language) {
    SelectLanguageList(static_cast<int>(UiLanguage::English), "");
    std::set<QString> english = LatinWords();
    SelectLanguageList(static_cast<int>(language), "");
    for (const QString& word : LatinWords()) {
        english.erase(word);
    }
    SelectLanguageList(static_cast<int>(UiLanguage::English), "");
    return english;
}

// Letters of the scripts the other languages are written in.
bool HasForeignLetters(const QString& text) {
    static const QRegularExpression kForeign("[\\p{Cyrillic}\\p{Han}\\p{Hiragana}\\p{Katakana}]");
    return text.contains(kForeign);
}

class AccessibleNamesTest : public test::MainWindowFixture,
                            public ::testing::WithParamInterface<UiLanguage> {
protected:
    void TearDown() override { SelectLanguageList(static_cast<int>(UiLanguage::English), ""); }

    // What keeps name from being in the language shown.
    std::string ForeignWord(QString name) const {
        for (const QString& data : test::SkinnedWindowTour::UserData()) {
            name.remove(data);
        }
        if (GetParam() == UiLanguage::English) {
            return HasForeignLetters(name) ? name.toStdString() : std::string();
        }
        static const QRegularExpression kWord("[A-Za-z]{2,}");
        for (const auto& match : kWord.globalMatch(name)) {
            if (englishOnly_.count(match.captured().toLower()) != 0) {
                return match.captured().toStdString();
            }
        }
        return {};
    }

    void Check(const std::string& surface, Skin& skin, const SkinView& shown) {
        auto& view = const_cast<SkinView&>(shown);
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(pane, nullptr) << surface;
        for (const auto& c : skin.Controls()) {
            QAccessibleInterface* control = QAccessible::accessibleInterface(view.AccessibleId(*c));
            if (pane->indexOfChild(control) < 0) {
                continue;  // not given to assistive technology
            }
            ++exposed_;
            const QString name = control->text(QAccessible::Name);
            const std::string where = surface + ": " + c->Name;
            EXPECT_FALSE(name.isEmpty()) << where << " is given without a name";
            // An English caption or given name may spell the same as the internal name.
            EXPECT_FALSE(name == QString::fromStdString(c->Name) && name != c->Caption &&
                         name != c->AccessibleName)
                << where << " is named by its internal name";
            // The description is the caption, which may show data: key names, macro names.
            const std::string word = ForeignWord(name);
            EXPECT_TRUE(word.empty()) << where << " is named \"" << name.toStdString()
                                      << "\", not in the language shown: " << word;
        }
        // Text fields and lists laid over the skin.
        for (const QWidget* widget : view.window()->findChildren<QWidget*>()) {
            if (qobject_cast<const QLineEdit*>(widget) == nullptr &&
                qobject_cast<const QListWidget*>(widget) == nullptr) {
                continue;
            }
            const QString name = widget->accessibleName();
            EXPECT_FALSE(name.isEmpty())
                << surface << ": a " << widget->metaObject()->className() << " without a name";
            EXPECT_TRUE(ForeignWord(name).empty()) << surface << ": " << name.toStdString();
        }
    }

    std::set<QString> englishOnly_;
    int exposed_ = 0;
};

TEST_P(AccessibleNamesTest, EveryControlIsNamedInTheLanguageShownAndNeverByItsInternalName) {
    englishOnly_ = EnglishOnlyWords(GetParam());
    Open();
    // Away and back, so a name set only once shows as left behind in either direction.
    form->SetLanguage(static_cast<int>(GetParam() == UiLanguage::Russian ? UiLanguage::Japanese
                                                                         : UiLanguage::Russian));
    form->SetLanguage(static_cast<int>(GetParam()));
    test::SkinnedWindowTour(*form, [this](const std::string& surface, Skin& skin,
                                          const SkinView& view) {
        Check(surface, skin, view);
    }).Run();
    EXPECT_GT(exposed_, 0);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, AccessibleNamesTest,
                         ::testing::ValuesIn(test::kFiveLanguages), test::LanguageName);

}  // namespace
}  // namespace vantrel
