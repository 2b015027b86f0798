/*
 * Gives back the reference each handle owns, using libudev's release function for its type;
 * unique_ptr skips the call for null.
 */
#include "device/hidraw/UdevHandles.h"

#include <libudev.h>

namespace vantrel {

void UdevUnref::operator()(udev* object) const {
    udev_unref(object);
}

void UdevUnref::operator()(udev_device* object) const {
    udev_device_unref(object);
}

void UdevUnref::operator()(udev_enumerate* object) const {
    udev_enumerate_unref(object);
}

void UdevUnref::operator()(udev_monitor* object) const {
    udev_monitor_unref(object);
}

}  // namespace vantrel
