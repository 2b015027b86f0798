#pragma once

// The macro window: edits one button slot as a key combination, a repeated mouse click, a
// repeated key, in the macro manager or as a choice of macro. The window is the shell: its skin,
// OK and Cancel, the keyboard capture; a panel per mode does the rest. Widgets are laid over the
// skin's controls; the model underneath is MacroEditor.

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>

#include "core/macro/HeldKeyFilter.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"
#include "skin/widgets/SkinView.h"
#include "ui/macro/EventListPanel.h"
#include "ui/macro/KeyCapture.h"
#include "ui/macro/KeyCombinationPanel.h"
#include "ui/macro/MacroManagerPanel.h"
#include "ui/macro/MacroSelectPanel.h"
#include "ui/macro/RepeatPanels.h"

namespace vantrel {

class SkinMessageBox;

class MacroWindow : public QDialog,
                    private MacroWindowHost,
                    private KeyCaptureHost,
                    private EventListHost,
                    private SkinOwner {
    Q_OBJECT

public:
    MacroWindow(QWidget* mainWindow, std::filesystem::path skinDir,
                std::filesystem::path libraryFile, SkinMessageBox* messages);
    ~MacroWindow() override;

    // Edits slot in the given mode: Accepted after OK with a successful encoding (slot
    // replaced), else Rejected.
    QDialog::DialogCode EditButtonSlot(const std::string& skinFile, SlotEditor mode,
                                       ButtonSlot& slot);

    // A key from the keyboard capture: a Windows virtual key with its extended flag. True when
    // the key is swallowed.
    bool HandleHookedKey(int virtualKey, bool extended, bool up, bool autoRepeat = false,
                         uint64_t timeMs = 0);
    void SetRecording(bool on, RecordingEffect effect) { manager_.SetRecording(on, effect); }
    bool Recording() const override { return manager_.Recording(); }

    // For tests.
    Skin* ShownSkin() const { return skin_.get(); }
    MacroEditor& Editor() { return editor_; }
    QLineEdit* KeyField() const { return keyField_; }
    QLineEdit* RepeatField() const { return repeatField_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    QListWidget* MacroList() const { return macroList_; }
    QListWidget* EventList() const { return events_->List(); }
    QMenu& ChoiceMenu() { return choice_; }
    QMenu& EventMenu() { return events_->Menu(); }
    // The event list's context menu, opened on a line (as a right click does).
    void PrepareEventMenu() { events_->PrepareMenu(); }
    static MacroWindow* Showing() { return showing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectParts();
    MacroPanel& Panel();
    void HandleClick(SkinControl& button);
    void HandleControlEvent(Skin&, SkinControl& control) override { HandleClick(control); }
    // A key the filter passed: the key field shows it, or a recording adds its line.
    void HandleKey(const KeyEvent& key);
    void Place(QWidget* widget, const std::string& control) override;
    void LoadLibrary();
    void ShowSlot(SlotView view) override;
    void FillChoiceMenu();
    void HandleChoice(QAction* item);
    void ApplyCaptions();
    void ApplyAccessibleNames();
    MacroInputs Inputs() const override;
    void Finish(bool ok);
    void SetCapture(bool on) override;
    bool WantsKeysFor(QObject* watched) const override;
    bool HandleCapturedKey(const CapturedKey& key) override;
    bool HasMacro() const override { return editor_.HasSelection(); }

    std::filesystem::path skinDir_;
    QWidget* mainWindow_;
    MacroEditor editor_;
    SlotEditor mode_ = SlotEditor::KeyCombination;
    SkinView* view_;
    std::unique_ptr<Skin> skin_;
    QLineEdit* keyField_;
    QLineEdit* repeatField_;
    QLineEdit* nameEdit_;
    QListWidget* macroList_;
    EventListPanel* events_;
    KeyCapture* capture_;
    QMenu choice_;
    MacroWindowParts parts_;
    KeyCombinationPanel combination_{parts_};
    RepeatedClickPanel repeatedClick_{parts_};
    RepeatedKeyPanel repeatedKey_{parts_};
    MacroManagerPanel manager_{parts_};
    MacroSelectPanel select_{parts_};
    // Indexed by SlotEditor.
    std::array<MacroPanel*, 5> panels_{&combination_, &repeatedClick_, &repeatedKey_, &manager_,
                                       &select_};
    HeldKeyFilter heldKeys_;
    QTimer releaseTimer_;
    static MacroWindow* showing_;
};

}  // namespace vantrel
