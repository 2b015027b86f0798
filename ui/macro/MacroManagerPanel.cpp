/*
 * Runs the macro library's window: choosing, naming and deleting macros, and recording events into
 * the chosen one. Rows of the macro list and macros in the editor share their indices, so whatever
 * adds or removes one must do the same to the other. Recording and naming are modes that lock most
 * controls, and ShowSlot leaves the controls alone while either lasts. Stopping a recording turns
 * its event lines into the working slot's function, if there are any.
 */
#include "ui/macro/MacroManagerPanel.h"

#include "core/buttons/ButtonFunctionTable.h"
#include "ui/UiText.h"
#include "ui/dialogs/SkinMessageBox.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kMacroRepeatMax = 255;
constexpr int kMinNameHeight = 18;
constexpr SkinColour kRecordingColour = 0x0000B4;
// Boxes checked on their own, in no radio group.

}  // namespace

void MacroManagerPanel::SetUp() {
    Shown().SetCheckGroupList({control::kDelay, control::kLoopTimes, control::kStartRecord},
                              kNoCheckGroup);
    Shown().SetChecked(control::kLoopTimes, true);
    parts_.RepeatRange = {1, kMacroRepeatMax};
    parts_.Window.Place(&parts_.MacroList, control::kMacroListField);
    parts_.Window.Place(parts_.Events.List(), control::kEventListField);
    parts_.Window.Place(&parts_.RepeatField, control::kRepeatCountField);
    // Only dresses the button: capture, controls and slot stay as they are.
    SetRecording(false, RecordingEffect::ShowOnly);
}

void MacroManagerPanel::ShowSlot(SlotView) {
    // Recording and naming have switched these controls off through SetControlsEnabled; a refresh
    // in the middle must not switch them on again.
    if (!recording_ && !parts_.NameEdit.isVisible()) {
        // Delete, the repeat count and the delay act on a macro: only with one chosen.
        const bool chosen = parts_.Editor.HasSelection();
        Shown().SetEnabledList({control::kDeleteMacro, control::kDelay}, chosen);
        parts_.RepeatField.setEnabled(chosen);
    }
}

bool MacroManagerPanel::HandleClick(SkinControl& control) {
    const std::string& name = control.Name;
    if (name == control::kNewMacro) {
        StartNaming();
    } else if (name == control::kDeleteMacro) {
        DeleteSelected();
    } else if (name == control::kDelay) {
        parts_.Editor.WorkingSlot.SetDelayOn(control.Checked);
    } else if (name == control::kStartRecord) {
        ToggleRecording();
    } else {
        return false;
    }
    return true;
}

void MacroManagerPanel::ApplyCaptions() {
    const CaptionStyle button{
        .Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite};
    Shown().SetCaptionStyle(control::kNewMacro, Ui(UiString::NewMacro), button);
    Shown().SetCaptionStyle(control::kDeleteMacro, Ui(UiString::DeleteMacro), button);
    // The record button's caption depends on the state, so SetRecording sets it instead of a fixed
    // text here.
    SetRecording(recording_, RecordingEffect::ShowOnly);
}

void MacroManagerPanel::ToggleRecording() {
    if (!recording_ && (!parts_.Editor.HasSelection() || parts_.NameEdit.isVisible())) {
        // The click has already checked the button, so a refused start must uncheck it.
        Shown().SetChecked(control::kStartRecord, false);
        if (parts_.Messages != nullptr) {
            parts_.Messages->Ask(parts_.SkinDir, kNoticeSkin, Ui(UiString::SelectMacroFirst), {},
                                 {});
        }
        return;
    }
    // Keys still held when it stops get their releases where the recording inserted.
    if (!recording_) {
        // Recording from the button always appends. Stopping leaves the position alone, since
        // ReleaseHeldKeys still needs it.
        parts_.Events.SetInsertPosition(EventListPanel::kAppend);
    }
    SetRecording(!recording_, RecordingEffect::Apply);
}

// recording_ and the button change with either effect; the rest runs only with Apply. The insert
// position must be set before a start, because it decides whether the old events are kept.
void MacroManagerPanel::SetRecording(bool on, RecordingEffect effect) {
    recording_ = on;
    if (on) {
        parts_.Events.ForgetHeldKeys();
    }
    // Without a skin on show there is no button to update, but the state is still kept.
    if (parts_.Shown != nullptr) {
        const QString caption = Ui(on ? UiString::StopRecording : UiString::StartRecording);
        Shown().SetCaptionStyle(control::kStartRecord, caption,
                                {.Align = CaptionAlign::Centre,
                                 .FontSize = kButtonFontSize,
                                 .TextColour = on ? kRecordingColour : kSkinWhite,
                                 .LeadingIcon = true});
        Shown().SetChecked(control::kStartRecord, on);
        Shown().SetCaption(control::kStartRecord, caption);
    }
    if (effect == RecordingEffect::ShowOnly) {
        return;
    }
    SetControlsEnabled(!on, EditPhase::Recording);
    MacroEditor& editor = parts_.Editor;
    if (on) {
        // An appending recording replaces the old events: the working slot becomes a blank macro
        // and the list is shown anew from it. A recording that inserts at a line keeps the lines
        // already there.
        if (parts_.Events.InsertPosition() < 0) {
            ButtonFunction blank = ButtonFunctionTable()[row::kMacro].Function;
            editor.WorkingSlot.SetFunction(blank);
            parts_.Window.ShowSlot(SlotView::EventLines);
        }
        parts_.Window.SetCapture(true);
    } else {
        // The order matters: capture stops first so that no further key arrives, then held keys
        // get their releases, and only then are the lines read to build the function.
        parts_.Window.SetCapture(false);
        parts_.Events.ReleaseHeldKeys(RecordingLimit());
        // With no lines left nothing is built from the list.
        if (parts_.Events.List()->count() > 0) {
            editor.BuildFunction(false, parts_.Window.Inputs(), false);
        }
        editor.SelectMacro(editor.Selection);
        parts_.Window.ShowSlot(SlotView::Full);
    }
}

int MacroManagerPanel::RecordingLimit() const {
    return parts_.Editor.WorkingSlot.DelayOn() ? EventListPanel::kRecordingLimitWithDelay
                                               : EventListPanel::kRecordingLimit;
}

void MacroManagerPanel::AddEventLine(KeyIndex key, bool press) {
    parts_.Events.AddRecorded(key, press);
    // Stopping at the limit may shorten the list again. If the 40th of 40 lines is a press, its
    // release would need a 41st, so ReleaseHeldKeys removes the press and 39 lines remain. If it
    // is a release and no key is held, all 40 stay.
    if (parts_.Events.List()->count() >= RecordingLimit()) {
        SetRecording(false, RecordingEffect::Apply);
    }
}

void MacroManagerPanel::SetControlsEnabled(bool enabled, EditPhase phase) {
    parts_.MacroList.setEnabled(enabled);
    // Recording never switches the event list off, but ending either mode switches it on.
    if (phase == EditPhase::Naming || enabled) {
        parts_.Events.List()->setEnabled(enabled);
    }
    parts_.RepeatField.setEnabled(enabled);
    if (parts_.Shown != nullptr) {
        Shown().SetEnabledList({control::kNewMacro, control::kDeleteMacro, control::kDelay,
                                control::kRepeatUntilPressed, control::kOk, control::kMacroOk},
                               enabled);
    }
}

void MacroManagerPanel::ChooseRow(int row) {
    // Row -1 means that the list has no current row. During a recording a change of row is
    // ignored, so the events stay with the macro they were begun for.
    if (row >= 0 && !recording_) {
        parts_.Editor.SelectMacro(row);
        parts_.Window.ShowSlot(SlotView::Full);
    }
}

void MacroManagerPanel::StartNaming() {
    MacroEditor& editor = parts_.Editor;
    QListWidget& list = parts_.MacroList;
    const int index = editor.AddMacro();
    // A negative index means no macro was added, so the list must not get a row either.
    if (index < 0) {
        return;
    }
    list.addItem(QString());
    list.setCurrentRow(index);
    editor.SelectMacro(index);
    parts_.Window.ShowSlot(SlotView::Full);
    SetControlsEnabled(false, EditPhase::Naming);
    const QRect row = list.visualItemRect(list.item(index));
    QLineEdit& nameEdit = parts_.NameEdit;
    // The row's rectangle is relative to the list, so the list's own position is added to lay the
    // edit field over the new row. This needs both widgets to have the same parent.
    nameEdit.setGeometry(list.geometry().left() + row.left(), list.geometry().top() + row.top(),
                         list.width(), std::max(row.height(), kMinNameHeight));
    nameEdit.clear();
    nameEdit.show();
    nameEdit.raise();
    nameEdit.setFocus();
}

void MacroManagerPanel::FinishNaming(bool keep) {
    QLineEdit& nameEdit = parts_.NameEdit;
    // The field's visibility is what marks naming as under way, so a second call, or one made
    // without naming, does nothing.
    if (!nameEdit.isVisible()) {
        return;
    }
    MacroEditor& editor = parts_.Editor;
    QListWidget& list = parts_.MacroList;
    const std::u16string name = nameEdit.text().toStdU16String();
    const int index = editor.Selection;
    const int taken = name.empty() ? -1 : editor.FindMacroByName(name);
    // Hidden before the refresh at the end, because ShowSlot skips its work while the field is
    // visible.
    nameEdit.hide();
    if (keep && !name.empty() && taken < 0) {
        editor.RenameMacro(index, name);
        // Shows the name as the editor holds it after renaming, not the text as typed.
        list.item(index)->setText(QString::fromStdU16String(editor.Names[index]));
    } else {
        // A taken name selects the macro that has it; an empty name or Esc leaves nothing.
        if (keep && taken >= 0) {
            editor.SelectMacro(taken);
        }
        editor.DeleteMacro(index);
        // Taking the item moves the list's current row, which selects that macro: restore ours.
        const int selection = editor.Selection;
        delete list.takeItem(index);
        list.setCurrentRow(selection);
    }
    // All controls come on first; the ShowSlot that follows can then switch off those that need a
    // chosen macro.
    SetControlsEnabled(true, EditPhase::Naming);
    parts_.Window.ShowSlot(SlotView::Full);
    list.setFocus();
}

void MacroManagerPanel::DeleteSelected() {
    QListWidget& list = parts_.MacroList;
    const int index = list.currentRow();
    // Without a message box nobody can confirm, so nothing is deleted.
    if (index < 0 || parts_.Messages == nullptr) {
        return;
    }
    if (parts_.Messages->Ask(parts_.SkinDir, kQuestionSkin, Ui(UiString::ConfirmDeleteMacro), {},
                             {}) != QDialog::Accepted) {
        return;
    }
    MacroEditor& editor = parts_.Editor;
    editor.Selection = index;
    editor.DeleteMacro(index);
    delete list.takeItem(index);
    list.setCurrentRow(editor.Selection);
    parts_.Window.ShowSlot(SlotView::Full);
}

}  // namespace vantrel
