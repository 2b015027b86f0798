/*
 * Carries a macro between the working slot and the window. ShowMacroSlot fills the event list and
 * the repeat controls from the slot, and ReadMacroInputs gathers the controls into plain values
 * for building a function. Event values travel in the rows' UserRole data both ways.
 */
#include "ui/macro/MacroPanel.h"

#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

void MacroPanel::ShowMacroSlot(SlotView view) {
    const ButtonSlot& slot = parts_.Editor.WorkingSlot;
    QListWidget& list = *parts_.Events.List();
    list.clear();
    for (const MacroEventLine& line : MacroEventLines(slot)) {
        // As a recorded line shows: the state picture and the key's name.
        parts_.Events.AddStoredLine(line.StateImage, ToQString(line.Caption), line.Data);
    }
    list.scrollToBottom();
    // The other view refreshes the event lines alone and leaves the repeat and delay controls as
    // they are.
    if (view == SlotView::Full) {
        parts_.RepeatField.setText(QString::number(ShownMacroRepeat(slot)));
        Shown().SetChecked(control::kDelay, slot.DelayOn());
        Shown().SetChecked(control::kRepeatTimes, slot.RepeatTimes());
        Shown().SetChecked(control::kRepeatUntilPressed, slot.RepeatUntilPressed());
        Shown().SetChecked(control::kRepeatUntilReleased, slot.RepeatUntilReleased());
    }
}

// Needs a skin on show, as parts.Shown is used without a check.
MacroInputs ReadMacroInputs(const MacroWindowParts& parts) {
    MacroInputs in;
    in.CapturedKey = parts.CapturedKey;
    in.NoneChecked = parts.Shown->IsChecked(control::kNoModifier);
    for (int m = 0; m < kModifierCount; ++m) {
        in.Modifiers[m] = parts.Shown->IsChecked(kModifierBoxes[m]);
    }
    in.RepeatText = parts.RepeatField.text().toStdString();
    in.ChosenButton = parts.ChosenButton;
    const QListWidget& list = *parts.Events.List();
    for (int i = 0; i < list.count(); ++i) {
        // Rows are read from top to bottom, so their order becomes the order of events; each value
        // is cut to 16 bits.
        in.EventLines.push_back(static_cast<uint16_t>(list.item(i)->data(Qt::UserRole).toUInt()));
    }
    return in;
}

}  // namespace vantrel
