#include "ui/macro/RepeatPanels.h"

#include "core/macro/KeyNameTable.h"
#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

namespace vantrel {

namespace {

constexpr UiString kClickChoices[] = {UiString::ClickChoiceLeft, UiString::ClickChoiceRight,
                                      UiString::ClickChoiceMiddle};

}  // namespace

void RepeatedKeyPanel::SetUp() {
    parts_.RepeatRange = {0, kRepeatMax};
    parts_.Place(&parts_.KeyField, "btn");
    parts_.Place(&parts_.RepeatField, "times");
}

void RepeatedKeyPanel::ShowSlot(bool) {
    const RepeatReadBack back = ReadRepeat(parts_.Editor.WorkingSlot);
    parts_.CapturedKey = back.Key;
    parts_.KeyField.setText(ToQString(KeyIndexName(back.Key)));
    parts_.RepeatField.setText(QString::number(back.Repeat));
}

void RepeatedClickPanel::SetUp() {
    parts_.RepeatRange = {0, kRepeatMax};
    parts_.Place(&parts_.RepeatField, "times");
}

void RepeatedClickPanel::ShowSlot(bool) {
    const RepeatReadBack back = ReadRepeat(parts_.Editor.WorkingSlot);
    Choose(ClickChoice(back.Key));
    parts_.RepeatField.setText(QString::number(back.Repeat));
}

void RepeatedClickPanel::ApplyCaptions() {
    Shown().SetCaptionStyle(
        "btn", Ui(kClickChoices[ClickChoice(parts_.ChosenButton)]),
        {.Align = CaptionAlign::Centre, .FontSize = kPanelButtonSize, .TextColour = kSkinWhite});
    Shown().SetAccessibleName("btn", Ui(UiString::ButtonCaption));
    Shown().MarkOpensMenu("btn");
}

void RepeatedClickPanel::Choose(int choice) {
    parts_.ChosenButton = static_cast<KeyIndex>(key::kMouseLeft + choice);
    Shown().SetCaption("btn", Ui(kClickChoices[choice]));
}

void RepeatedClickPanel::FillChoiceMenu() {
    for (int i = 0; i < static_cast<int>(std::size(kClickChoices)); ++i) {
        parts_.Choice.addAction(Ui(kClickChoices[i]))->setData(i);
    }
}

}  // namespace vantrel
