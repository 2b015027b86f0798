#pragma once

// libudev objects with one owner each: released by the unique_ptr on every path out.

#include <memory>

struct udev;
struct udev_device;
struct udev_enumerate;
struct udev_monitor;

namespace vantrel {

struct UdevUnref {
    void operator()(udev* object) const;
    void operator()(udev_device* object) const;
    void operator()(udev_enumerate* object) const;
    void operator()(udev_monitor* object) const;
};

using UdevContext = std::unique_ptr<udev, UdevUnref>;
using UdevDevice = std::unique_ptr<udev_device, UdevUnref>;
using UdevEnumerate = std::unique_ptr<udev_enumerate, UdevUnref>;
using UdevMonitor = std::unique_ptr<udev_monitor, UdevUnref>;

}  // namespace vantrel
