/*
 * Marks the bank busy while it saves, sets the desktop's pointer and sends the current profile; a
 * failed save is logged and stops nothing.
 */
#include "ui/ProfileApplier.h"

#include "device/DeviceLogging.h"

namespace vantrel {

ApplyResult ProfileApplier::ApplyProfileToDevice(DeviceProfileUpdate update) {
    ProfileBusy busy(bank_.Busy);
    if (!store_.SaveForApply(update)) {
        qCInfo(lcDevice) << "a profile file could not be written before the apply";
    }
    ApplyPointerSettings(bank_.Current(), pointer_);
    return link_.SendProfile(bank_.Current(), settings_.DpiIndicator);
}

}  // namespace vantrel
