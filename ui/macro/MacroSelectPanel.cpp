/*
 * Sets a button slot to a macro from the library and to its way of repeating. The choice menu
 * carries each name's index in Editor.Names, and Choose hands that index back to the editor. The
 * boxes reach the working slot in BeforeFinish, on OK.
 */
#include "ui/macro/MacroSelectPanel.h"

#include "ui/ControlNames.h"

namespace vantrel {

void MacroSelectPanel::SetUp() {
    Shown().SetCheckGroupList(
        {control::kRepeatTimes, control::kRepeatUntilPressed, control::kRepeatUntilReleased}, 0);
}

void MacroSelectPanel::BeforeFinish() {
    ButtonSlot& slot = parts_.Editor.WorkingSlot;
    slot.SetRepeatTimes(Shown().IsChecked(control::kRepeatTimes));
    slot.SetRepeatUntilPressed(Shown().IsChecked(control::kRepeatUntilPressed));
    slot.SetRepeatUntilReleased(Shown().IsChecked(control::kRepeatUntilReleased));
    // The chosen macro keeps its own repeat count.
    parts_.RepeatField.setText(QString::number(slot.RepeatCount()));
}

void MacroSelectPanel::Choose(int index, const QString& name) {
    // The caption is set here because the EventLines view asks for the event lines alone.
    Shown().SetCaption(control::kMacroChoice, name);
    parts_.Editor.SelectMacro(index);
    parts_.Window.ShowSlot(SlotView::EventLines);
}

void MacroSelectPanel::FillChoiceMenu() {
    const auto& names = parts_.Editor.Names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        parts_.Choice.addAction(QString::fromStdU16String(names[i]))->setData(static_cast<int>(i));
    }
}

}  // namespace vantrel
