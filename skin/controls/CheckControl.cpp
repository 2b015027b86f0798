#include "skin/controls/CheckControl.h"

#include "skin/Skin.h"

namespace vantrel {

bool CheckControl::UpdateMouse(SkinControl& control, const SkinPointer& pointer) {
    return control.TrackArea(SkinAreaId::Main, pointer, {.PressesWhenDown = true});
}

bool CheckControl::TakeClick(SkinControl& control, Skin& skin, const SkinPointer&) {
    if (Group < 0) {
        skin.SetChecked(control.Name, !skin.IsChecked(control.Name));
        return true;
    }
    if (control.Checked) {
        return false;  // a radio button is cleared only by checking another member
    }
    skin.SetChecked(control.Name, true);
    return true;
}

}  // namespace vantrel
