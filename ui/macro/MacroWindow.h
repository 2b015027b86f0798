#pragma once

// The macro window: edits one button slot as a key combination (mode 0), a repeated mouse click
// (1), a repeated key (2), in the macro manager (3) or as a choice of macro (4). Widgets are laid
// over the skin's controls; the model underneath is MacroEditor.

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"
#include "skin/widgets/SkinView.h"
#include "ui/macro/EventListPanel.h"
#include "ui/macro/KeyCapture.h"

namespace vantrel {

class SkinMessageBox;

class MacroWindow : public QDialog {
    Q_OBJECT

public:
    MacroWindow(QWidget* mainWindow, std::filesystem::path skinDir,
                std::filesystem::path libraryFile, SkinMessageBox* hint);
    ~MacroWindow() override;

    // Edits slot in the given mode; 1 after OK with a successful encoding (slot replaced), else 2.
    QDialog::DialogCode EditButtonSlot(const std::string& skinFile, MacroWindowMode mode,
                                       ButtonSlot& slot);

    // A key from the keyboard capture: a Windows virtual key with its extended flag. True when
    // the key is swallowed.
    bool OnHookedKey(int virtualKey, bool extended, bool up);
    void SetRecording(bool on, bool apply);
    bool Recording() const { return recording_; }

    // For tests and the event filter.
    Skin* ShownSkin() const { return skin_.get(); }
    MacroEditor& Editor() { return editor_; }
    QLineEdit* KeyField() const { return keyField_; }
    QLineEdit* RepeatField() const { return repeatField_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QListWidget* MacroList() const { return macroList_; }
    QListWidget* EventList() const { return eventList_; }
    QMenu& ChoiceMenu() { return choice_; }
    QMenu& EventMenu() { return events_->Menu(); }
    // The event list's context menu, opened on a line (as a right click does).
    void PrepareEventMenu() { events_->PrepareMenu(); }
    static MacroWindow* Showing() { return showing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(SkinControl& button);
    void Place(QWidget* widget, const std::string& control);
    void ShowSlot(bool full);
    void FillChoiceMenu();
    void OnChoice(QAction* item);
    void ApplyCaptions();
    void ApplyAccessibleNames();
    void SetUpMode();
    MacroInputs Inputs() const;
    void Finish(bool ok);
    void StartNaming();
    // Enter keeps a new, unused name; Esc (keep false), an empty or a taken name drop the new
    // macro, and a taken name selects the macro that has it.
    void FinishNaming(bool keep);
    void DeleteSelected();
    void SetCapture(bool on);
    bool CapturesKeysFor(QObject* watched) const;
    void AddEventLine(KeyIndex key, bool press);
    int RecordingLimit() const;
    void SetModifiersFromNone();
    // Off while recording (the event list stays usable) and while naming (it does not).
    void SetControlsEnabled(bool enabled, bool naming);

    std::filesystem::path skinDir_;
    SkinMessageBox* hint_;
    QWidget* mainWindow_;
    MacroEditor editor_;
    MacroWindowMode mode_ = MacroWindowMode::KeyCombination;
    SkinView* view_;
    std::unique_ptr<Skin> skin_;
    QLineEdit* keyField_;
    QLineEdit* repeatField_;
    QLineEdit* nameEdit_;
    QListWidget* macroList_;
    EventListPanel* events_;
    QListWidget* eventList_;
    KeyCapture* capture_;
    QMenu choice_;
    std::pair<int, int> repeatRange_;  // the repeat field's limits, set with the mode
    KeyIndex capturedKey_ = 0;
    KeyIndex chosenButton_ = key::kMouseLeft;
    bool recording_ = false;
    int lastVirtualKey_ = -1;
    int lastFlags_ = -1;
    static MacroWindow* showing_;
};

}  // namespace vantrel
