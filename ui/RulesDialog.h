#pragma once

// The window that sets which profile each application gets while its window has focus: the
// master switch, how focus is learnt, the ordered rules with their editor, and a test against
// the last application that had focus. A plain desktop window, not a skinned one. Every change
// is saved at once through the host; what the host holds is what the list shows, so a save that
// fails puts the list back as it was and says so.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

#include "ui/RuleEditor.h"
#include "ui/RulesDialogHost.h"

namespace vantrel {

class RulesDialog : public QDialog {
    Q_OBJECT

public:
    explicit RulesDialog(RulesDialogHost& host, QWidget* parent = nullptr);

    // The one rules window: made and shown on first use, raised while open. It is deleted when
    // closed, which clears window.
    static RulesDialog* Open(RulesDialogHost& host, QPointer<RulesDialog>& window);

    void ApplyCaptions();

public slots:
    // The rules or the focus changed elsewhere (vantrel-ctl, the rules file, a new window).
    void Refresh();

private:
    void Fill(std::optional<std::size_t> select);
    void Save(RuleSet rules, std::optional<std::size_t> select);
    std::optional<std::size_t> Selected() const;
    void UpdateButtons();
    void ShowSource();
    void Edit(std::optional<std::size_t> index, const FocusRule& rule);
    void FinishEdit();
    void Move(int by);
    void Remove();
    void FillRecentMenu();
    void ShowTest();
    std::optional<FocusedWindow> LastApplication() const;

    RulesDialogHost& host_;
    RuleSet rules_;
    QCheckBox* following_;
    QLabel* source_;
    QLabel* problem_;
    QLabel* message_;
    QTreeWidget* list_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* addFocused_;
    QPushButton* addRecent_;
    QMenu* recentMenu_;
    QPushButton* test_;
    QLabel* testResult_;
    QPushButton* close_;
    RuleEditor* editor_;
    struct Editing {
        std::size_t Index;
        FocusRule Rule;  // as it was, to be found again if edits elsewhere moved it
    };
    std::optional<Editing> editing_;  // nothing: the editor holds a new rule
};

}  // namespace vantrel
