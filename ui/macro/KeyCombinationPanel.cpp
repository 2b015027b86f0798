/*
 * Shows and edits a key combination held in the editor's working slot. ShowSlot copies the slot's
 * key and modifiers to the controls, and HandleClick writes changes of the boxes back to the slot.
 * None overrides the single modifiers without erasing them, so the slot may hold flags that the
 * boxes do not show.
 */
#include "ui/macro/KeyCombinationPanel.h"

#include <array>

#include "core/macro/KeyNameTable.h"
#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

// Boxes checked on their own, in no radio group.
constexpr int kNoModifierBox = -1;

// In the order of Modifier, as kModifierBoxes.
constexpr std::array<UiString, kModifierCount> kModifierNames = {
    UiString::KeyCtrl, UiString::KeyShift, UiString::KeyAlt, UiString::KeyWin};

// The index found is cast to Modifier by the caller, so kModifierBoxes must keep that enum's
// order. Any other name gives -1, which tells HandleClick that the control is no modifier box.
int ModifierOfBox(const std::string& name) {
    for (int m = 0; m < kModifierCount; ++m) {
        if (name == kModifierBoxes[m]) {
            return m;
        }
    }
    return kNoModifierBox;
}

}  // namespace

void KeyCombinationPanel::SetUp() {
    Shown().SetCheckGroupList({control::kNoModifier, control::kCtrlBox, control::kShiftBox,
                               control::kAltBox, control::kWinBox},
                              kNoCheckGroup);
    parts_.Window.Place(&parts_.KeyField, control::kSingleKeyField);
    // Their pictures carry the key names; the window's language cannot change while it is open.
    Shown().SetAccessibleName(control::kNoModifier, AccessibleCaption(AccessibleText::NoModifier));
    for (int m = 0; m < kModifierCount; ++m) {
        Shown().SetAccessibleName(kModifierBoxes[m], Ui(kModifierNames[m]));
    }
}

void KeyCombinationPanel::ShowSlot(SlotView) {
    const ButtonSlot& slot = parts_.Editor.WorkingSlot;
    // The captured key is taken from the slot again, so a key captured earlier does not linger
    // when another slot is shown.
    parts_.CapturedKey = ComboKey(slot);
    parts_.KeyField.setText(ToQString(KeyIndexName(parts_.CapturedKey)));
    Shown().SetChecked(control::kNoModifier, slot.NoModifier());
    for (int m = 0; m < kModifierCount; ++m) {
        Shown().SetEnabled(kModifierBoxes[m], !slot.NoModifier());
        Shown().SetChecked(kModifierBoxes[m],
                           !slot.NoModifier() && slot.ModifierFlag(static_cast<Modifier>(m)));
    }
}

bool KeyCombinationPanel::HandleClick(SkinControl& control) {
    if (control.Name == control::kNoModifier) {
        SetModifiersFromNone();
    } else if (const int m = ModifierOfBox(control.Name); m >= 0) {
        parts_.Editor.WorkingSlot.SetModifierFlag(static_cast<Modifier>(m), control.Checked);
    } else {
        // False means the click was not for this panel.
        return false;
    }
    return true;
}

void KeyCombinationPanel::SetModifiersFromNone() {
    // Reads the box's new state from the skin, so the click must have switched it already.
    const bool none = Shown().IsChecked(control::kNoModifier);
    ButtonSlot& slot = parts_.Editor.WorkingSlot;
    slot.SetNoModifier(none);
    for (int m = 0; m < kModifierCount; ++m) {
        // Unchecking None brings back the modifiers the slot still holds.
        Shown().SetChecked(kModifierBoxes[m], !none && slot.ModifierFlag(static_cast<Modifier>(m)));
        Shown().SetEnabled(kModifierBoxes[m], !none);
    }
}

}  // namespace vantrel
