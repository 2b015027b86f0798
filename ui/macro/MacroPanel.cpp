#include "ui/macro/MacroPanel.h"

#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

namespace vantrel {

void MacroPanel::ShowMacroSlot(bool full) {
    const ButtonSlot& slot = parts_.Editor.WorkingSlot;
    QListWidget& list = *parts_.Events.List();
    list.clear();
    for (const MacroEventLine& line : MacroEventLines(slot)) {
        // As a recorded line shows: the state picture and the key's name.
        parts_.Events.AddStoredLine(line.StateImage, ToQString(line.Caption), line.Data);
    }
    list.scrollToBottom();
    if (full) {
        parts_.RepeatField.setText(QString::number(ShownMacroRepeat(slot)));
        Shown().SetChecked("BUTTON_Delay_ON_OFF", slot.DelayOn());
        Shown().SetChecked("repeat1", slot.RepeatTimes());
        Shown().SetChecked("repeat2", slot.RepeatUntilPressed());
        Shown().SetChecked("repeat3", slot.RepeatUntilReleased());
    }
}

MacroInputs ReadMacroInputs(const MacroWindowParts& parts) {
    MacroInputs in;
    in.CapturedKey = parts.CapturedKey;
    in.NoneChecked = parts.Shown->IsChecked("None");
    for (int m = 0; m < kModifierCount; ++m) {
        in.Modifiers[m] = parts.Shown->IsChecked(kModifierBoxes[m]);
    }
    in.RepeatText = parts.RepeatField.text().toStdString();
    in.ChosenButton = parts.ChosenButton;
    const QListWidget& list = *parts.Events.List();
    for (int i = 0; i < list.count(); ++i) {
        in.EventLines.push_back(static_cast<uint16_t>(list.item(i)->data(Qt::UserRole).toUInt()));
    }
    return in;
}

}  // namespace vantrel
