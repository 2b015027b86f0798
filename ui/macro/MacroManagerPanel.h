#pragma once

// The macro manager: the library's macros, naming a new one, deleting, and recording keys into
// the chosen one.

#include "ui/macro/MacroPanel.h"

namespace vantrel {

// What switching a recording on or off does: only the Record button shows it, or the recording
// starts or ends too (capture, controls, the slot built from its lines).
enum class RecordingEffect { ShowOnly, Apply };

// What turns the manager's controls off and on again.
enum class EditPhase { Recording, Naming };

class MacroManagerPanel : public MacroPanel {
public:
    using MacroPanel::MacroPanel;
    void SetUp() override;
    void ShowSlot(SlotView view) override;
    bool HandleClick(SkinControl& control) override;
    void ApplyCaptions() override;

    // apply false only shows the state on the record button.
    void SetRecording(bool on, RecordingEffect effect);
    bool Recording() const { return recording_; }
    // A key recorded; the recording stops when the list is full.
    void AddEventLine(KeyIndex key, bool press);
    // Off while recording (the event list stays usable) and while naming (it does not).
    // The event list stays usable while a recording runs.
    void SetControlsEnabled(bool enabled, EditPhase phase);

    void StartNaming();
    // Enter keeps a new, unused name; Esc (keep false), an empty or a taken name drop the new
    // macro, and a taken name selects the macro that has it.
    void FinishNaming(bool keep);
    void ChooseRow(int row);

private:
    void DeleteSelected();
    void ToggleRecording();
    int RecordingLimit() const;

    bool recording_ = false;
};

}  // namespace vantrel
