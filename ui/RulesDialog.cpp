/*
 * Shows the focus rules in a list and lets the user add, change, reorder, remove and test them.
 * rules_ is a copy of the host's set and the list mirrors it row for row, so a row number is also
 * an index into rules_.Rules. A change is made on a copy of the set and handed to Save, which
 * reads the host's set back and has Fill rebuild the list. Adding and editing share one
 * RuleEditor, opened by Edit and read by FinishEdit. Refresh takes in changes made elsewhere and
 * keeps the selection on its rule.
 */
#include "ui/RulesDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <filesystem>

#include "ui/RulesCaptions.h"

namespace vantrel {

namespace {

// Unscoped, so the names pass as the int columns Qt expects.
enum Column {
    kFieldColumn,
    kMatchColumn,
    kPatternColumn,
    kProfileColumn,
    kCaseColumn,
    kPointerColumn
};
// One header for each Column, in the same order. kColumnCount is taken from here, so a new column
// needs an entry in both.
constexpr RulesText kColumnTexts[] = {RulesText::ColumnField,      RulesText::ColumnMatch,
                                      RulesText::ColumnPattern,    RulesText::ColumnProfile,
                                      RulesText::ColumnIgnoreCase, RulesText::ColumnPointer};
constexpr int kColumnCount = static_cast<int>(std::size(kColumnTexts));
const QString kTick = QStringLiteral("\u2713");
constexpr int kMinimumWidth = 640;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// What a person calls the application: its class, else its program's file name, else its title.
QString ApplicationName(const FocusedWindow& window) {
    if (!window.AppId.empty()) {
        return Text(window.AppId);
    }
    if (!window.Executable.empty()) {
        // Only the last part of the path is shown: /usr/bin/editor reads as editor.
        return Text(std::filesystem::path(window.Executable).filename().string());
    }
    return Text(window.Title);
}

// A rule that picks out the application: by its class where it has one, which outlives titles.
FocusRule RuleFor(const FocusedWindow& window) {
    FocusRule rule;
    if (!window.AppId.empty()) {
        rule.Field = RuleField::AppId;
        rule.Pattern = window.AppId;
    } else if (!window.Executable.empty()) {
        // The pattern is the whole path, though ApplicationName shows just the file name.
        rule.Field = RuleField::Executable;
        rule.Pattern = window.Executable;
    } else {
        rule.Field = RuleField::Title;
        // Contains still matches when the title gains text around it: a rule made from "Notes"
        // also takes "Notes - Draft".
        rule.Match = RuleMatch::Contains;
        rule.Pattern = window.Title;
    }
    return rule;
}

// Where a rule that was at `was` is now, after edits made elsewhere; of rules alike, the nearest.
std::optional<std::size_t> FindAgain(const std::vector<FocusRule>& rules, std::size_t was,
                                     const FocusRule& rule) {
    // The indices are unsigned, so the smaller is taken from the larger; a plain difference could
    // wrap round.
    const auto distance = [was](std::size_t at) { return at > was ? at - was : was - at; };
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Strictly nearer, so at equal distance the lower index stays: with copies at 1 and 5 and
        // was at 3, the result is 1.
        if (rules[i] == rule && (!found || distance(i) < distance(*found))) {
            found = i;
        }
    }
    return found;
}

QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

RulesDialog::RulesDialog(RulesDialogHost& host, QWidget* parent)
    : QDialog(parent),
      host_(host),
      following_(new QCheckBox(this)),
      source_(new QLabel(this)),
      problem_(new QLabel(this)),
      message_(new QLabel(this)),
      list_(new QTreeWidget(this)),
      add_(Button(this, "add")),
      edit_(Button(this, "edit")),
      remove_(Button(this, "remove")),
      up_(Button(this, "up")),
      down_(Button(this, "down")),
      addFocused_(Button(this, "addFocused")),
      addRecent_(Button(this, "addRecent")),
      recentMenu_(new QMenu(this)),
      test_(Button(this, "test")),
      testResult_(new QLabel(this)),
      close_(Button(this, "close")),
      editor_(new RuleEditor(this)) {
    following_->setObjectName("following");
    source_->setObjectName("source");
    problem_->setObjectName("problem");
    message_->setObjectName("message");
    list_->setObjectName("rules");
    testResult_->setObjectName("testResult");
    recentMenu_->setObjectName("recentMenu");
    for (QLabel* label : {source_, problem_, message_, testResult_}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    list_->setColumnCount(kColumnCount);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Overrides the mode just set for this one column: the pattern takes the width the others
    // leave.
    list_->header()->setSectionResizeMode(kPatternColumn, QHeaderView::Stretch);
    addRecent_->setMenu(recentMenu_);
    setMinimumWidth(kMinimumWidth);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, edit_, remove_, up_, down_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* rules = new QHBoxLayout;
    rules->addWidget(list_, 1);
    rules->addLayout(buttons);
    auto* from = new QHBoxLayout;
    from->addWidget(addFocused_);
    from->addWidget(addRecent_);
    from->addStretch();
    auto* test = new QHBoxLayout;
    test->addWidget(test_);
    test->addWidget(testResult_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(following_);
    layout->addWidget(source_);
    layout->addWidget(problem_);
    layout->addLayout(rules, 1);
    layout->addLayout(from);
    layout->addLayout(test);
    layout->addWidget(message_);
    layout->addLayout(bottom);
    message_->setStyleSheet("color: palette(highlight)");
    message_->hide();

    // toggled also fires when code sets the box, so Fill blocks it. If the save fails, Fill puts
    // the tick back to what the host still holds.
    connect(following_, &QCheckBox::toggled, this, [this](bool on) {
        RuleSet changed = rules_;
        changed.Enabled = on;
        Save(std::move(changed), Selected());
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &RulesDialog::UpdateButtons);
    // Goes through the button, so a double click does nothing while Edit is greyed.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { edit_->click(); });
    connect(add_, &QPushButton::clicked, this, [this] { Edit(std::nullopt, FocusRule{}); });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (const auto index = Selected()) {
            Edit(index, rules_.Rules[*index]);
        }
    });
    connect(remove_, &QPushButton::clicked, this, &RulesDialog::Remove);
    connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
    connect(addFocused_, &QPushButton::clicked, this, [this] {
        // Asked again at the click, as the answer may have changed since the button was last
        // updated.
        if (const auto window = LastApplication()) {
            Edit(std::nullopt, RuleFor(*window));
        }
    });
    // Filled each time it is about to open, so the entries are the host's at that moment.
    connect(recentMenu_, &QMenu::aboutToShow, this, &RulesDialog::FillRecentMenu);
    connect(test_, &QPushButton::clicked, this, &RulesDialog::ShowTest);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(editor_, &QDialog::accepted, this, &RulesDialog::FinishEdit);

    ApplyCaptions();
    // The first load is done here, since Refresh leaves the list alone when the host's set equals
    // rules_. The Refresh below then has the problem and source lines to add.
    rules_ = host_.Rules();
    Fill(std::nullopt);
    Refresh();
}

// Keeps one window for each pointer the caller holds: while it is open, another call just brings
// it to the front. Closing deletes the window, which turns the QPointer null, and the next call
// builds a new one.
RulesDialog* RulesDialog::Open(RulesDialogHost& host, QPointer<RulesDialog>& window) {
    if (window.isNull()) {
        window = new RulesDialog(host);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Writes the fixed texts only. The rows get theirs from Fill, the source and problem lines from
// Refresh, and the test result from ShowTest.
void RulesDialog::ApplyCaptions() {
    setWindowTitle(RulesCaption(RulesText::Title));
    following_->setText(RulesCaption(RulesText::Following));
    QStringList headers;
    for (const RulesText text : kColumnTexts) {
        headers << RulesCaption(text);
    }
    list_->setHeaderLabels(headers);
    list_->setAccessibleName(RulesCaption(RulesText::RulesList));
    add_->setText(RulesCaption(RulesText::Add));
    edit_->setText(RulesCaption(RulesText::Edit));
    remove_->setText(RulesCaption(RulesText::Remove));
    up_->setText(RulesCaption(RulesText::Up));
    down_->setText(RulesCaption(RulesText::Down));
    addFocused_->setText(RulesCaption(RulesText::AddFocused));
    addRecent_->setText(RulesCaption(RulesText::AddRecent));
    test_->setText(RulesCaption(RulesText::Test));
    close_->setText(RulesCaption(RulesText::Close));
    // The text is set ahead of need; Save merely shows or hides the label.
    message_->setText(RulesCaption(RulesText::SaveFailed));
    editor_->ApplyCaptions();
}

void RulesDialog::Refresh() {
    const std::string problem = host_.RulesProblem();
    problem_->setText(RulesCaption(RulesText::Damaged).arg(Text(problem)));
    problem_->setVisible(!problem.empty());
    ShowSource();
    RuleSet rules = host_.Rules();
    if (rules == rules_) {
        // Mostly the focus moved: the list stays as the person left it.
        UpdateButtons();
        return;
    }
    // Must run before rules_ is replaced, as the selected row is looked up in the old set and then
    // sought in the new one. A rule that went from row 2 to row 4 stays selected at 4; if it is
    // gone, the old row number is kept and Fill limits it to the list.
    std::optional<std::size_t> select = Selected();
    if (select) {
        select = FindAgain(rules.Rules, *select, rules_.Rules[*select]).value_or(*select);
    }
    rules_ = std::move(rules);
    Fill(select);
}

void RulesDialog::ShowSource() {
    const FocusSourceStatus status = host_.SourceStatus();
    if (status.Working) {
        source_->setText(RulesCaption(RulesText::SourceWorking).arg(status.Name));
    } else {
        source_->setText(RulesCaption(RulesText::SourceMissing).arg(status.Name, status.Missing));
    }
}

void RulesDialog::Fill(std::optional<std::size_t> select) {
    {
        // Without this, setChecked would emit toggled, whose handler saves the rules and calls
        // Fill again.
        const QSignalBlocker blocker(following_);
        following_->setChecked(rules_.Enabled);
    }
    // Keeps itemSelectionChanged from running UpdateButtons on a half-built list; the call at the
    // end makes up for it.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const FocusRule& rule : rules_.Rules) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(kFieldColumn, FieldCaption(rule.Field));
        item->setText(kMatchColumn, MatchCaption(rule.Match));
        item->setText(kPatternColumn, Text(rule.Pattern));
        item->setText(kProfileColumn, QString::number(rule.Profile + 1));
        item->setText(kCaseColumn, rule.IgnoreCase ? kTick : QString());
        item->setText(kPointerColumn, rule.IncludePointer ? kTick : QString());
    }
    if (select && !rules_.Rules.empty()) {
        // Limits the row to the last one: with the last of four rules removed, select is 3 and
        // three rules remain, so row 2 is chosen.
        const int row = static_cast<int>(std::min(*select, rules_.Rules.size() - 1));
        list_->setCurrentItem(list_->topLevelItem(row));
    }
    UpdateButtons();
}

// Hands a changed set to the host. select is the row to choose if the host takes it; otherwise the
// selection stays where it is.
void RulesDialog::Save(RuleSet rules, std::optional<std::size_t> select) {
    const bool saved = host_.SaveRules(rules);
    message_->setVisible(!saved);
    if (!saved) {
        // Nothing has rebuilt the list yet, so its present selection still fits the rules that
        // stay in use.
        select = Selected();
    }
    // What was saved, or what is still in use: never a list the file does not hold.
    rules_ = host_.Rules();
    Fill(select);
}

std::optional<std::size_t> RulesDialog::Selected() const {
    QTreeWidgetItem* item = list_->currentItem();
    // Qt keeps the current item and the selection apart: an item can be current without being
    // selected, and that counts as no choice.
    if (item == nullptr || !item->isSelected()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list_->indexOfTopLevelItem(item));
}

void RulesDialog::UpdateButtons() {
    const auto index = Selected();
    edit_->setEnabled(index.has_value());
    remove_->setEnabled(index.has_value());
    up_->setEnabled(index && *index > 0);
    // With three rules, row 2 gives 3 < 3, so Down is greyed on the last row.
    down_->setEnabled(index && *index + 1 < rules_.Rules.size());
    addFocused_->setEnabled(LastApplication().has_value());
}

// With an index the rule there is to be replaced; without one, rule is the starting text of a new
// entry. open() returns at once, and FinishEdit does the rest if the editor is accepted.
void RulesDialog::Edit(std::optional<std::size_t> index, const FocusRule& rule) {
    // Cancelling the editor does not clear editing_, so it is dropped here; otherwise a new rule
    // could overwrite the one whose edit was cancelled.
    editing_.reset();
    if (index) {
        // The rule as it was before editing is kept beside its row, so FinishEdit can find it
        // again after rows have shifted.
        editing_ = Editing{*index, rule};
    }
    editor_->SetRule(rule);
    editor_->open();
}

void RulesDialog::FinishEdit() {
    // The rules may have been edited elsewhere while the editor was open.
    RuleSet changed = host_.Rules();
    const FocusRule rule = editor_->Rule();
    std::optional<std::size_t> at;
    if (editing_) {
        // Looks for the unedited rule, not the new text. If a rule was inserted above row 1
        // meanwhile, the match is found at row 2 and replaced there.
        at = FindAgain(changed.Rules, editing_->Index, editing_->Rule);
    }
    editing_.reset();
    if (at) {
        changed.Rules[*at] = rule;
    } else {
        // A new rule, or one removed meanwhile: what was typed is kept, last.
        at = changed.Rules.size();
        changed.Rules.push_back(rule);
    }
    Save(std::move(changed), at);
}

void RulesDialog::Move(int by) {
    const auto index = Selected();
    if (!index) {
        return;
    }
    // by is -1 or 1. From row 0 upwards the sum is -1, which becomes the largest size_t, so the
    // single test below stops a move past either end.
    const auto other = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*index) + by);
    if (other >= rules_.Rules.size()) {
        return;
    }
    RuleSet changed = rules_;
    std::swap(changed.Rules[*index], changed.Rules[other]);
    // The selection goes along with the moved rule, so pressing the same button again moves it
    // further.
    Save(std::move(changed), other);
}

void RulesDialog::Remove() {
    const auto index = Selected();
    if (!index) {
        return;
    }
    RuleSet changed = rules_;
    changed.Rules.erase(changed.Rules.begin() + static_cast<std::ptrdiff_t>(*index));
    // The same row number now selects the rule that moved up into the gap, or the new last one
    // when the last was removed.
    Save(std::move(changed), index);
}

void RulesDialog::FillRecentMenu() {
    // Deletes the actions of the previous opening, and their connections with them.
    recentMenu_->clear();
    const std::vector<FocusedWindow> recent = host_.Recent();
    if (recent.empty()) {
        // A greyed entry tells the user there is nothing to pick.
        recentMenu_->addAction(RulesCaption(RulesText::NoRecent))->setEnabled(false);
    }
    for (const FocusedWindow& window : recent) {
        QString text = ApplicationName(window);
        // The title is left out where ApplicationName already fell back to it, so it is not shown
        // twice.
        if (!window.Title.empty() && Text(window.Title) != text) {
            text += QStringLiteral(" \u2014 ") + Text(window.Title);
        }
        // A title may hold an & that a menu would take for a shortcut mark.
        text.replace('&', QStringLiteral("&&"));
        // The window is captured by value, as recent no longer exists when the entry is clicked.
        connect(recentMenu_->addAction(text), &QAction::triggered, this,
                [this, window] { Edit(std::nullopt, RuleFor(window)); });
    }
}

std::optional<FocusedWindow> RulesDialog::LastApplication() const {
    const std::optional<FocusedWindow> focused = host_.Focused();
    // The focused window counts only if it is an application's and belongs to another process, so
    // this program's own windows are passed over.
    if (focused && focused->Role == WindowRole::Application &&
        focused->Pid != QCoreApplication::applicationPid()) {
        return focused;
    }
    // Mostly this window has the focus: the application before it is the one meant.
    const std::vector<FocusedWindow> recent = host_.Recent();
    if (!recent.empty()) {
        return recent.front();
    }
    return std::nullopt;
}

// Tries the set the list shows against the window LastApplication gives. Rule and profile are
// counted from 1 for the user: index 2 with Profile 0 reads as rule 3, profile 1.
void RulesDialog::ShowTest() {
    const auto window = LastApplication();
    if (!window) {
        testResult_->setText(RulesCaption(RulesText::TestNoFocus));
        return;
    }
    const QString name = ApplicationName(*window);
    if (const auto index = rules_.FirstMatchIndex(*window)) {
        // One arg call fills all three places at once, so a %2 inside the application's name is
        // not taken for a place to fill.
        testResult_->setText(RulesCaption(RulesText::TestMatch)
                                 .arg(name, QString::number(*index + 1),
                                      QString::number(rules_.Rules[*index].Profile + 1)));
    } else {
        testResult_->setText(RulesCaption(RulesText::TestNoMatch).arg(name));
    }
}

}  // namespace vantrel
