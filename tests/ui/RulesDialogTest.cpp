/*
 * Drives the rules window with mouse clicks and key presses, then compares what it shows with what
 * its host holds. RulesDialogTest runs it on FakeHost: a test fills the host's public fields,
 * calls Open, or Refresh for a later change, and inspects saved and attempts afterwards. Open
 * builds a new dialog over the same host, which lets a loop run its cases one after another.
 * RulesDialogOnFollowerTest points the same finders at a window over a real FocusFollower and a
 * rules file. Widgets are looked up by object name, so those names are part of what is tested.
 */
#include "ui/RulesDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QSignalSpy>
#include <QTest>

#include "core/i18n/LanguageTable.h"
#include "core/i18n/RulesText.h"
#include "core/rules/RulesFile.h"
#include "session/FocusFollower.h"
#include "support/FocusRules.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"
#include "ui/FollowerRulesHost.h"
#include "ui/TrayIcon.h"

namespace vantrel {
namespace {

// The running program as the window sees it: saves are recorded, and can be made to fail.
class FakeHost : public RulesDialogHost {
public:
    // Returns a copy, so the dialog can change saved only through SaveRules.
    RuleSet Rules() const override { return saved; }
    bool SaveRules(const RuleSet& rules) override {
        // Recorded before the failure check, so that attempts also counts the saves that were
        // turned down. A failed save leaves saved untouched, which is what the dialog must then
        // show again.
        attempts.push_back(rules);
        if (failSaves) {
            return false;
        }
        saved = rules;
        return true;
    }
    std::vector<FocusedWindow> Recent() const override { return recent; }
    std::optional<FocusedWindow> Focused() const override { return focused; }
    FocusSourceStatus SourceStatus() const override { return status; }
    std::string RulesProblem() const override { return problem; }

    RuleSet saved;
    std::vector<RuleSet> attempts;
    bool failSaves = false;
    std::vector<FocusedWindow> recent;
    std::optional<FocusedWindow> focused;
    // A source that works and has nothing to advise; the status line test replaces it with one
    // that cannot follow windows.
    FocusSourceStatus status{"x11", true, {}};
    std::string problem;
};

using test::MakeRule;

// After the pattern come the profile, counted from 0, and the flags for ignoring case and for
// including the pointer. Left out, they mean that case is ignored and the pointer is not included.
const FocusRule kTerminal = MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2);
const FocusRule kEditor = MakeRule(RuleField::Title, RuleMatch::Glob, "*.cpp*", 4, false, true);
const FocusRule kBrowser = MakeRule(RuleField::Executable, RuleMatch::Equals, "firefox", 1);
const FocusRule kPainter = MakeRule(RuleField::Instance, RuleMatch::Contains, "gimp", 0);

// The class is "XTerm" while kTerminal's pattern is "xterm", so the two match only because that
// rule ignores case.
const FocusedWindow kTerminalWindow{.AppId = "XTerm",
                                    .Instance = "xterm",
                                    .Title = "~",
                                    .Executable = "/usr/bin/xterm",
                                    .Pid = 4242};

// Types text key by key; QTest's own typing takes ASCII only.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // A character such as é (0xE9) is sent as the text of an unknown key, which a line
            // edit inserts just like typed text.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

class RulesDialogTest : public ::testing::Test {
protected:
    // The language list is shared by the whole process and one test here switches it to Japanese,
    // so each test starts by selecting English.
    void SetUp() override { SelectLanguageList(static_cast<int>(UiLanguage::English), ""); }

    // The window as a person meets it: shown, with the rules the host holds.
    RulesDialog& Open(RuleSet rules = {}) {
        // Filled before the dialog is built, so the window opens with these rules. Other host
        // fields a test wants shown from the start must likewise be set before Open.
        host.saved = std::move(rules);
        // When a loop calls Open again, the new dialog is constructed first and the assignment
        // then destroys the old one, along with any editor it owns.
        dialog = std::make_unique<RulesDialog>(host);
        dialog->show();
        // Simulated clicks need a window that is really on screen. EXPECT rather than ASSERT,
        // because this function returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) const {
        auto* widget = dialog->findChild<Widget*>(name);
        // Puts the name looked for in the failure; the null pointer is still returned to the
        // caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) {
        auto* widget = Find<QPushButton>(button);
        // A click on a disabled button does nothing and says nothing, so the state is checked
        // first and the failure names the button.
        ASSERT_TRUE(widget->isEnabled()) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    QTreeWidget* List() const { return Find<QTreeWidget>("rules"); }
    void SelectRow(int row) {
        QTreeWidgetItem* item = List()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the tree widget around it.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(item).center());
    }
    std::vector<std::string> Patterns() const {
        std::vector<std::string> patterns;
        for (int row = 0; row < List()->topLevelItemCount(); ++row) {
            // Column 2 holds the pattern, which is enough to tell the rules in these tests apart.
            patterns.push_back(List()->topLevelItem(row)->text(2).toStdString());
        }
        return patterns;
    }
    RuleEditor* Editor() const {
        // The editor is a child of the dialog and does not block: the click that opens it returns,
        // and the test goes on to fill it.
        auto* editor = dialog->findChild<RuleEditor*>();
        EXPECT_TRUE(editor != nullptr && editor->isVisible()) << "the editor is open";
        return editor;
    }
    // Fills the open editor with the keyboard, as a person would, and presses OK.
    void FillEditor(int field, int match, const QString& pattern, int profile, bool caseChange,
                    bool pointerChange) {
        RuleEditor* editor = Editor();
        ASSERT_NE(editor, nullptr);
        // The numbers are positions in the combo boxes. Home goes to the first entry and each Down
        // moves one further, so profile 2 ends on the third entry whatever was chosen before.
        for (const auto& [name, index] : {std::pair{"field", field}, std::pair{"match", match},
                                          std::pair{"profile", profile}}) {
            auto* box = editor->findChild<QComboBox*>(name);
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < index; ++i) {
                QTest::keyClick(box, Qt::Key_Down);
            }
        }
        auto* text = editor->findChild<QLineEdit*>("pattern");
        // An editor opened on an existing rule already holds its pattern; without clearing it the
        // new text would be mixed with the old.
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        TypeText(text, pattern);
        // The two flags flip a check box instead of setting it, so the result depends on the rule
        // the editor started from. On a new rule, which ignores case, true makes it
        // case-sensitive; on kEditor, which is case-sensitive, true makes it ignore case.
        if (caseChange) {
            QTest::keyClick(editor->findChild<QCheckBox*>("ignoreCase"), Qt::Key_Space);
        }
        if (pointerChange) {
            QTest::keyClick(editor->findChild<QCheckBox*>("includePointer"), Qt::Key_Space);
        }
        PressOk(*editor);
    }
    static void PressOk(RuleEditor& editor) {
        QPushButton* ok = editor.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // An editor that refuses its input fails here, not later as a save that never came.
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // Declared before dialog, which is built on it, so that the dialog is destroyed first.
    FakeHost host;
    std::unique_ptr<RulesDialog> dialog;
};

TEST_F(RulesDialogTest, TheListShowsEveryRuleAsSaved) {
    Open({.Rules = {kTerminal, kEditor}});
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    const QTreeWidgetItem* editor = List()->topLevelItem(1);
    const QStringList cells = {editor->text(0), editor->text(1), editor->text(2),
                               editor->text(3), editor->text(4), editor->text(5)};
    // The profile is shown counted from 1, so kEditor's 4 reads "5". The last two cells mark
    // ignoring case and including the pointer: kEditor has only the second.
    EXPECT_EQ(cells, QStringList({"Title", "matches the wildcards", "*.cpp*", "5", "", "\u2713"}));
    EXPECT_EQ(List()->topLevelItem(0)->text(4), "\u2713") << "xterm ignores case";
    // A RuleSet built without naming Enabled has following switched on.
    EXPECT_TRUE(Find<QCheckBox>("following")->isChecked());
}

// Field, Match and Profile are combo box positions, and the two Change flags say which check boxes
// to flip from a new rule's defaults. Expected is the rule those steps should produce.
struct AddCase {
    const char* Name;
    int Field, Match;
    const char* Pattern;
    int Profile;
    bool CaseChange, PointerChange;
    FocusRule Expected;
};

TEST_F(RulesDialogTest, AddingARuleSavesItAfterTheOthers) {
    // Between them the cases use each position of the field and match boxes once. In the second,
    // the flipped case box gives false as MakeRule's fifth argument; the é in the third goes
    // through the non-ASCII branch of TypeText.
    const std::vector<AddCase> cases = {
        {"class equals", 0, 0, "xterm", 2, false, false, kTerminal},
        {"instance prefix, case-sensitive", 1, 1, "Nav", 0, true, false,
         MakeRule(RuleField::Instance, RuleMatch::Prefix, "Nav", 0, false)},
        {"title contains, pointer too", 2, 2, "Résumé = #1;", 4, false, true,
         MakeRule(RuleField::Title, RuleMatch::Contains, "Résumé = #1;", 4, true, true)},
        {"executable glob", 3, 3, "/opt/*/game", 3, true, true,
         MakeRule(RuleField::Executable, RuleMatch::Glob, "/opt/*/game", 3, false, true)},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts with one rule, so the comparison also shows that the new one goes after it.
        Open({.Rules = {kBrowser}});
        Click("add");
        FillEditor(c.Field, c.Match, QString::fromUtf8(c.Pattern), c.Profile, c.CaseChange,
                   c.PointerChange);
        const RuleSet expected{.Rules = {kBrowser, c.Expected}};
        EXPECT_EQ(host.saved, expected);
        EXPECT_EQ(Patterns(), (std::vector<std::string>{"firefox", c.Pattern}));
    }
}

TEST_F(RulesDialogTest, AnEmptyPatternCannotBeConfirmed) {
    Open();
    Click("add");
    RuleEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    QPushButton* ok = editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // A new rule opens with no pattern, so OK is disabled until the first character is typed.
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(editor->findChild<QLineEdit*>("pattern"), "x");
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(RulesDialogTest, EditingARuleReplacesItInPlace) {
    Open({.Rules = {kTerminal, kEditor, kBrowser}});
    SelectRow(1);
    Click("edit");
    RuleEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Rule(), kEditor) << "the editor starts from the rule";
    // Flips both boxes: kEditor's case-sensitive with pointer (false, true) becomes ignoring case
    // without pointer (true, false).
    FillEditor(2, 1, "main", 1, true, true);
    const RuleSet expected{
        .Rules = {kTerminal, MakeRule(RuleField::Title, RuleMatch::Prefix, "main", 1, true, false),
                  kBrowser}};
    EXPECT_EQ(host.saved, expected);
}

// Expected is Elsewhere with the edited rule put in the place its original has there, or at the
// end when the original is gone. SelectedAfter is the row where the edited rule lands.
struct EditElsewhereCase {
    const char* Name;
    std::vector<FocusRule> Before;
    int Row;                           // the rule opened in the editor
    std::vector<FocusRule> Elsewhere;  // what vantrel-ctl left while the editor was open
    std::vector<FocusRule> Expected;
    int SelectedAfter;
};

TEST_F(RulesDialogTest, AnEditReplacesItsRuleWhereverEditsElsewhereMovedIt) {
    // What FillEditor makes of kBrowser below: the field is still the executable, the match is
    // still equality, and neither check box is touched.
    const FocusRule edited = MakeRule(RuleField::Executable, RuleMatch::Equals, "chromium", 2);
    // Row 2 is kBrowser in each case. In the first, removing kTerminal moves it to row 1, so an
    // edit written back to the remembered row 2 would overwrite kPainter instead. In the last, the
    // first of two equal rules is removed and the one being edited is found at row 1.
    const std::vector<EditElsewhereCase> cases = {
        {"a rule above it removed",
         {kTerminal, kEditor, kBrowser, kPainter},
         2,
         {kEditor, kBrowser, kPainter},
         {kEditor, edited, kPainter},
         1},
        {"a rule moved above it",
         {kTerminal, kEditor, kBrowser, kPainter},
         2,
         {kTerminal, kPainter, kEditor, kBrowser},
         {kTerminal, kPainter, kEditor, edited},
         3},
        {"it moved first",
         {kTerminal, kEditor, kBrowser, kPainter},
         2,
         {kBrowser, kTerminal, kEditor, kPainter},
         {edited, kTerminal, kEditor, kPainter},
         0},
        {"it was removed: the edit is kept, last",
         {kTerminal, kEditor, kBrowser, kPainter},
         2,
         {kTerminal, kEditor, kPainter},
         {kTerminal, kEditor, kPainter, edited},
         3},
        {"of two alike, the one edited",
         {kBrowser, kTerminal, kBrowser},
         2,
         {kTerminal, kBrowser},
         {kTerminal, edited},
         1},
    };
    for (const EditElsewhereCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open({.Rules = c.Before});
        SelectRow(c.Row);
        Click("edit");
        // Changed behind the open editor: the dialog learns of the new order from Refresh and must
        // carry the pending edit over to it.
        host.saved.Rules = c.Elsewhere;
        dialog->Refresh();
        FillEditor(3, 0, "chromium", 2, false, false);
        EXPECT_EQ(host.saved.Rules, c.Expected);
        EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), c.SelectedAfter);
    }
}

TEST_F(RulesDialogTest, TheSelectionStaysOnItsRuleWhenEditsElsewhereMoveIt) {
    // The number is the row expected to be selected after kBrowser was picked at row 2. When
    // kBrowser is gone, the selection stays on row 2, which now holds kPainter.
    const std::vector<std::pair<std::vector<FocusRule>, int>> cases = {
        {{kEditor, kBrowser, kPainter}, 1},
        {{kBrowser, kTerminal, kEditor, kPainter}, 0},
        {{kTerminal, kEditor, kPainter}, 2},  // it is gone: the row it had
    };
    for (const auto& [elsewhere, selected] : cases) {
        SCOPED_TRACE(selected);
        Open({.Rules = {kTerminal, kEditor, kBrowser, kPainter}});
        SelectRow(2);
        host.saved.Rules = elsewhere;
        dialog->Refresh();
        EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), selected);
        // Qt keeps the current item and the selected items apart, so the right current row alone
        // would not prove that it is selected.
        EXPECT_TRUE(List()->currentItem()->isSelected());
    }
}

TEST_F(RulesDialogTest, AFocusChangeLeavesTheListAsItWas) {
    Open({.Rules = {kTerminal, kEditor, kBrowser}});
    SelectRow(1);
    // Unselected again, the row keeps the keyboard cursor.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List()->visualItemRect(List()->topLevelItem(1)).center());
    // Confirms that the control-click cleared the selection; the row is now current without being
    // selected, a state that rebuilding the list would easily lose.
    ASSERT_FALSE(Find<QPushButton>("edit")->isEnabled()) << "nothing selected";
    EXPECT_FALSE(Find<QPushButton>("addFocused")->isEnabled());

    host.focused = kTerminalWindow;
    // The rules are the same and only the focused window is new, so the button must change while
    // the list keeps its cursor.
    dialog->Refresh();
    EXPECT_TRUE(Find<QPushButton>("addFocused")->isEnabled()) << "the new focus is offered";
    QTest::keyClick(List(), Qt::Key_Down);
    // Down moves from the current row, so it reaches row 2 only if the cursor was still on row 1.
    EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), 2) << "moved on from row 1";
}

struct OrderCase {
    const char* Name;
    int Row;
    const char* Button;
    std::vector<std::string> Expected;
    int SelectedAfter;
};

TEST_F(RulesDialogTest, UpDownAndRemoveChangeTheOrderAndSaveIt) {
    // A moved rule takes the selection along: "xterm" goes down from row 0 to row 1. After a
    // removal the row number is kept if it still exists, so removing row 1 selects "firefox"
    // there, while removing row 2 of three falls back to row 1.
    const std::vector<OrderCase> cases = {
        {"down", 0, "down", {"*.cpp*", "xterm", "firefox"}, 1},
        {"up", 2, "up", {"xterm", "firefox", "*.cpp*"}, 1},
        {"remove the middle", 1, "remove", {"xterm", "firefox"}, 1},
        {"remove the last", 2, "remove", {"xterm", "*.cpp*"}, 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open({.Rules = {kTerminal, kEditor, kBrowser}});
        SelectRow(c.Row);
        Click(c.Button);
        EXPECT_EQ(Patterns(), c.Expected);
        std::vector<std::string> saved;
        for (const FocusRule& rule : host.saved.Rules) {
            saved.push_back(rule.Pattern);
        }
        // Compared separately from the list, so that a new order which is shown but not saved
        // fails.
        EXPECT_EQ(saved, c.Expected);
        EXPECT_EQ(List()->indexOfTopLevelItem(List()->currentItem()), c.SelectedAfter);
    }
}

TEST_F(RulesDialogTest, TheEndsCannotMoveFurther) {
    Open({.Rules = {kTerminal, kEditor}});
    EXPECT_FALSE(Find<QPushButton>("up")->isEnabled()) << "nothing selected";
    EXPECT_FALSE(Find<QPushButton>("remove")->isEnabled());
    // With two rules, each row is an end: row 0 can only go down and row 1 can only go up.
    SelectRow(0);
    EXPECT_FALSE(Find<QPushButton>("up")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("down")->isEnabled());
    SelectRow(1);
    EXPECT_TRUE(Find<QPushButton>("up")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("down")->isEnabled());
}

TEST_F(RulesDialogTest, TheMasterSwitchIsSavedWithTheRules) {
    Open({.Rules = {kTerminal}});
    auto* following = Find<QCheckBox>("following");
    following->setFocus();
    QTest::keyClick(following, Qt::Key_Space);
    // The switch is saved at once, together with the unchanged rules and not in place of them.
    EXPECT_EQ(host.saved, (RuleSet{.Enabled = false, .Rules = {kTerminal}}));
    QTest::keyClick(following, Qt::Key_Space);
    EXPECT_EQ(host.saved, (RuleSet{.Enabled = true, .Rules = {kTerminal}}));
}

TEST_F(RulesDialogTest, AFailedSaveSaysSoAndShowsWhatIsSaved) {
    Open({.Rules = {kTerminal, kEditor}});
    auto* message = Find<QLabel>("message");
    EXPECT_FALSE(message->isVisible());
    host.failSaves = true;

    SelectRow(0);
    Click("remove");
    // Shows that the unchanged list below is the answer to a refused save and not to a click that
    // did nothing.
    ASSERT_EQ(host.attempts.size(), 1U) << "the remove was tried";
    EXPECT_EQ(Patterns(), (std::vector<std::string>{"xterm", "*.cpp*"}));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), "The rules could not be saved; they are as before.");

    auto* following = Find<QCheckBox>("following");
    // The second refused save. The key press has already cleared the box, so the dialog has to set
    // it back to what the host holds.
    QTest::keyClick(following, Qt::Key_Space);
    EXPECT_TRUE(following->isChecked()) << "the switch goes back";

    Click("add");
    FillEditor(0, 0, "zsh", 0, false, false);
    EXPECT_EQ(Patterns(), (std::vector<std::string>{"xterm", "*.cpp*"}));
    // The remove, the switch and the add: three attempts, all of them refused.
    EXPECT_EQ(host.attempts.size(), 3U);

    host.failSaves = false;
    // Works on the rules as the host still has them, so moving row 1 up swaps the two original
    // patterns.
    SelectRow(1);
    Click("up");
    EXPECT_FALSE(message->isVisible()) << "a save that works clears it";
    EXPECT_EQ(Patterns(), (std::vector<std::string>{"*.cpp*", "xterm"}));
}

TEST_F(RulesDialogTest, AddFromTheFocusedApplicationFillsItsClass) {
    // No window is focused at the moment, so the dialog falls back on the recent ones and takes
    // the first in the list.
    host.recent = {kTerminalWindow, {.AppId = "Firefox", .Title = "News"}};
    Open();
    Click("addFocused");
    RuleEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // The class is taken over as reported, capitals included, with the first profile preset, so OK
    // can be pressed straight away.
    EXPECT_EQ(editor->Rule(), MakeRule(RuleField::AppId, RuleMatch::Equals, "XTerm", 0));
    PressOk(*editor);
    EXPECT_EQ(host.saved.Rules, std::vector<FocusRule>{editor->Rule()});
}

TEST_F(RulesDialogTest, AWindowWithoutAClassIsPickedOutByItsProgram) {
    // Without a class there is no AppId to match, so the rule is built on the whole path of the
    // executable instead.
    host.focused = FocusedWindow{.Title = "Game", .Executable = "/opt/game/run", .Pid = 7};
    Open();
    Click("addFocused");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Rule(),
              MakeRule(RuleField::Executable, RuleMatch::Equals, "/opt/game/run", 0));
}

TEST_F(RulesDialogTest, WithNoApplicationSeenNothingCanBeAddedFromOne) {
    // The process id is this process's own, and that is what rules the window out as an
    // application to offer.
    host.focused = FocusedWindow{.AppId = "vantrel", .Pid = QCoreApplication::applicationPid()};
    Open();
    EXPECT_FALSE(Find<QPushButton>("addFocused")->isEnabled()) << "the program's own window";
    Click("test");
    EXPECT_EQ(Find<QLabel>("testResult")->text(), "No application has had the focus yet.");
}

TEST_F(RulesDialogTest, AddFromARecentApplicationOffersEachOne) {
    host.recent = {kTerminalWindow, {.AppId = "Firefox", .Title = "Q&A"}};
    Open();
    QStringList offered;
    // Set up before the click, because the menu runs its own event loop and the click returns only
    // after an entry has been chosen.
    test::ModalDriver pick([] { return QApplication::activePopupWidget(); },
                           [&offered](QWidget& popup) {
                               for (QAction* action : static_cast<QMenu&>(popup).actions()) {
                                   offered << action->text();
                               }
                               // A menu opens with nothing highlighted, so the first Down reaches
                               // XTerm and the second Firefox.
                               QTest::keyClick(&popup, Qt::Key_Down);
                               QTest::keyClick(&popup, Qt::Key_Down);
                               QTest::keyClick(&popup, Qt::Key_Return);
                           });
    Click("addRecent");
    // A single & in a menu text marks a shortcut letter and is not drawn, so the one in the title
    // has to be doubled to appear.
    EXPECT_EQ(offered, QStringList({"XTerm \u2014 ~", "Firefox \u2014 Q&&A"}));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Rule().Pattern, "Firefox");
}

TEST_F(RulesDialogTest, TestTellsWhichRuleTheLastApplicationGets) {
    struct TestCase {
        const char* Name;
        FocusedWindow Window;
        const char* Said;
    };
    // Both numbers in the answer count from 1: kTerminal is the second rule and its profile 2
    // reads "profile 3". The last window fits both rules, kBrowser through the file name at the
    // end of its path, and the earlier rule decides.
    const std::vector<TestCase> cases = {
        {"a match", kTerminalWindow, "XTerm: rule 2 gives profile 3."},
        {"no match",
         {.AppId = "gimp"},
         "gimp: no rule matches; the profile chosen by hand is used."},
        {"the first of two",
         {.AppId = "xterm", .Title = "a.cpp", .Executable = "/usr/bin/firefox"},
         "xterm: rule 1 gives profile 2."},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.Name);
        host.recent = {c.Window};
        Open({.Rules = {kBrowser, kTerminal}});
        Click("test");
        EXPECT_EQ(Find<QLabel>("testResult")->text(), c.Said);
    }
}

TEST_F(RulesDialogTest, TheStatusLineSaysWhatTheSourceLacks) {
    // Both are set before Open, so the window has to show them without a Refresh.
    host.status = {"gnome-shell", false, "enable the extension vantrel-focus"};
    host.problem = "kept as \"/tmp/x.damaged\"";
    Open();
    EXPECT_EQ(Find<QLabel>("source")->text(),
              "Focused windows cannot be followed (gnome-shell): enable the extension "
              "vantrel-focus");
    EXPECT_TRUE(Find<QLabel>("problem")->isVisible());
    // Looks only for the host's own words inside the text, which leaves the wording around them
    // free.
    EXPECT_NE(Find<QLabel>("problem")->text().indexOf("kept as \"/tmp/x.damaged\""), -1);

    // Status, problem and rules all change before a single Refresh, which has to bring the three
    // parts of the window up to date together.
    host.status = {"x11", true, {}};
    host.problem.clear();
    host.saved = {.Rules = {kBrowser}};
    dialog->Refresh();
    EXPECT_EQ(Find<QLabel>("source")->text(), "Focused windows are reported by: x11");
    EXPECT_FALSE(Find<QLabel>("problem")->isVisible());
    EXPECT_EQ(Patterns(), std::vector<std::string>{"firefox"}) << "an edit made elsewhere";
}

TEST_F(RulesDialogTest, TheTextsFollowTheLanguage) {
    // Selected before the dialog exists, so these are the captions it gives itself on
    // construction.
    SelectLanguageList(static_cast<int>(UiLanguage::Japanese), "");
    Open();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(GetRulesText(RulesText::Title)));
    EXPECT_EQ(Find<QPushButton>("test")->text(), QString::fromUtf8(GetRulesText(RulesText::Test)));
    EXPECT_EQ(List()->accessibleName(), QString::fromUtf8(GetRulesText(RulesText::RulesList)));
    SelectLanguageList(static_cast<int>(UiLanguage::English), "");
    // Choosing another list does not by itself reach a window that is already open; ApplyCaptions
    // fetches the texts again.
    dialog->ApplyCaptions();
    EXPECT_EQ(dialog->windowTitle(), "Profiles per application");
    EXPECT_EQ(Find<QCheckBox>("following")->text(), "Switch profiles with the focused application");
}

TEST_F(RulesDialogTest, OneWindowIsOpenedAndRaised) {
    // Starts null and turns null again by itself when the window is deleted, so it tells Open
    // whether a window already exists.
    QPointer<RulesDialog> window;
    RulesDialog* first = RulesDialog::Open(host, window);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(RulesDialog::Open(host, window), first);
    first->close();
    // The window is deleted through a posted event, and no event loop is running here to deliver
    // it, so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closing deletes it";
    RulesDialog* second = RulesDialog::Open(host, window);
    // Checked against null only: the new window may be given the address of the deleted one, so
    // comparing it with first would prove nothing.
    EXPECT_NE(second, nullptr);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stands in for the window system: Focus emits the inherited signal whenever a test wants a focus
// change.
class ReportingSource : public FocusSource {
public:
    void Start() override {}
    FocusSourceStatus Status() const override { return {"x11", true, {}}; }
    void Focus(const FocusedWindow& window) { emit FocusChanged(window); }
};

// The window over the program's own follower: what it saves is the rules file, what the
// follower saw is offered.
class RulesDialogOnFollowerTest : public RulesDialogTest {
protected:
    // The order counts: file and session are built from home, the follower from session, and the
    // rules host from the follower.
    test::TempDir home;
    std::filesystem::path file = home / "focus-rules.ini";
    Session session{AppPaths{home.Path(), home.Path()},
                    SessionOptions{.Receiver = ReceiverKind::Emulated}};
    std::unique_ptr<FocusFollower> follower;
    std::unique_ptr<FollowerRulesHost> followerHost;
    ReportingSource* source = nullptr;

    RulesDialog& OpenOnFollower() {
        follower = std::make_unique<FocusFollower>(session, file);
        auto owned = std::make_unique<ReportingSource>();
        // The follower takes ownership in the next step; this plain pointer is kept so that tests
        // can still report a focus change.
        source = owned.get();
        follower->UseSource(std::move(owned));
        followerHost = std::make_unique<FollowerRulesHost>(*follower);
        RulesDialog* window = followerHost->OpenWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(followerHost->OpenWindow(), window) << "one window";
        // The fixture's finders look in dialog; the window deletes itself when closed.
        dialog.reset(window);
        return *window;
    }
};

TEST_F(RulesDialogOnFollowerTest, ARuleAddedFromASeenApplicationIsInTheFile) {
    OpenOnFollower();
    EXPECT_EQ(List()->topLevelItemCount(), 0);

    // Reaches the dialog through the follower alone, with no Refresh from the test; the click
    // below needs the button to be enabled by it.
    source->Focus(kTerminalWindow);
    Click("addFocused");
    RuleEditor* editor = Editor();
    ASSERT_NE(editor, nullptr);
    PressOk(*editor);
    const RuleSet expected{.Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "XTerm", 0)}};
    // The same rule is checked in three places: the file on disk, the follower's rules in memory
    // and the list on screen.
    EXPECT_EQ(LoadRulesFile(file).Rules, expected);
    EXPECT_EQ(follower->Rules(), expected);
    EXPECT_EQ(Patterns(), std::vector<std::string>{"XTerm"});

    // vantrel-ctl edits the file: the follower reloads it, and the open window shows it.
    RuleSet edited = expected;
    edited.Rules.push_back(MakeRule(RuleField::Title, RuleMatch::Contains, "Vim", 3));
    std::error_code error;
    ASSERT_TRUE(SaveRulesFile(file, edited, error));
    // The reload follows the change of the file at some later moment, so it is waited for; the
    // wait gives up and returns false after a time limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return List()->topLevelItemCount() == 2; }));
    EXPECT_EQ(Patterns(), (std::vector<std::string>{"XTerm", "Vim"}));
}

TEST(TrayRulesItem, IsOfferedOnlyWhenAskedAndAsksForTheWindow) {
    TrayIcon tray(VANTREL_BUILD_DIR, "Vantrel");
    tray.ApplyCaptions();
    // Applying the captions does not bring the item out; it stays hidden until OfferRules is
    // called.
    EXPECT_FALSE(tray.RulesAction()->isVisible());
    tray.OfferRules();
    // Called after OfferRules, to show that losing the receiver neither hides nor disables the
    // item.
    tray.SetConnected(false);
    EXPECT_TRUE(tray.RulesAction()->isVisible());
    EXPECT_TRUE(tray.RulesAction()->isEnabled()) << "the rules need no receiver";
    EXPECT_EQ(tray.RulesAction()->text(), "Profiles per application...");
    // Has to exist before the trigger, since a spy records only signals emitted after it was
    // connected.
    QSignalSpy asked(&tray, &TrayIcon::RulesRequested);
    tray.RulesAction()->trigger();
    EXPECT_EQ(asked.size(), 1);
}

}  // namespace
}  // namespace vantrel
