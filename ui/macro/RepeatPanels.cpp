/*
 * Runs the two repeating modes, one for a key and one for a mouse button. Both set a repeat range
 * of 0 to kRepeatMax, which the window applies as the user types, and both fill their controls
 * from what ReadRepeat finds in the working slot.
 */
#include "ui/macro/RepeatPanels.h"

#include "core/macro/KeyNameTable.h"
#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

// In the order of the mouse key indices from key::kMouseLeft on, as Choose adds the position to
// that index.
constexpr UiString kClickChoices[] = {UiString::ClickChoiceLeft, UiString::ClickChoiceRight,
                                      UiString::ClickChoiceMiddle};

}  // namespace

void RepeatedKeyPanel::SetUp() {
    parts_.RepeatRange = {0, kRepeatMax};
    parts_.Window.Place(&parts_.KeyField, control::kClickChoice);
    parts_.Window.Place(&parts_.RepeatField, control::kRepeatField);
}

void RepeatedKeyPanel::ShowSlot(SlotView) {
    const RepeatReadBack back = ReadRepeat(parts_.Editor.WorkingSlot);
    // Kept beside the text, so that OK without a new key press still has the slot's key.
    parts_.CapturedKey = back.Key;
    parts_.KeyField.setText(ToQString(KeyIndexName(back.Key)));
    parts_.RepeatField.setText(QString::number(back.Repeat));
}

void RepeatedClickPanel::SetUp() {
    parts_.RepeatRange = {0, kRepeatMax};
    parts_.Window.Place(&parts_.RepeatField, control::kRepeatField);
}

void RepeatedClickPanel::ShowSlot(SlotView) {
    const RepeatReadBack back = ReadRepeat(parts_.Editor.WorkingSlot);
    Choose(ClickChoice(back.Key));
    parts_.RepeatField.setText(QString::number(back.Repeat));
}

void RepeatedClickPanel::ApplyCaptions() {
    Shown().SetCaptionStyle(
        control::kClickChoice, Ui(kClickChoices[ClickChoice(parts_.ChosenButton)]),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite});
    Shown().SetAccessibleName(control::kClickChoice, Ui(UiString::ButtonCaption));
    Shown().MarkOpensMenu(control::kClickChoice);
}

void RepeatedClickPanel::Choose(int choice) {
    // Choice 0 gives kMouseLeft itself and choice 2 gives kMouseLeft + 2, the middle button. The
    // value also indexes kClickChoices, so it must stay within 0 to 2.
    parts_.ChosenButton = static_cast<KeyIndex>(key::kMouseLeft + choice);
    Shown().SetCaption(control::kClickChoice, Ui(kClickChoices[choice]));
}

void RepeatedClickPanel::FillChoiceMenu() {
    for (int i = 0; i < static_cast<int>(std::size(kClickChoices)); ++i) {
        parts_.Choice.addAction(Ui(kClickChoices[i]))->setData(i);
    }
}

}  // namespace vantrel
