#include "device/hidraw/HidrawBackend.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/common/FileIo.h"
#include "device/DeviceLogging.h"

namespace vantrel {

namespace {

constexpr const char* kSubsystem = "hidraw";
// The tag udev's rules put on a node that the user of the active local seat is to have.
constexpr const char* kSeatAccessTag = "uaccess";
constexpr std::size_t kMaxDescriptorSize = 4096;  // HID_MAX_DESCRIPTOR_SIZE
constexpr std::size_t kMaxReportSize = 256;
// Non-blocking: reads run on the GUI thread and must end with EAGAIN, never wait.
constexpr int kOpenFlags = O_RDWR | O_NONBLOCK | O_CLOEXEC;

// HID_ID is "bus:vendor:product" in hexadecimal, e.g. "0003:00001209:00000001".
bool ParseHidId(const char* text, uint16_t& vendor, uint16_t& product) {
    unsigned bus = 0, v = 0, p = 0;
    if (text == nullptr || std::sscanf(text, "%x:%x:%x", &bus, &v, &p) != 3) {
        return false;
    }
    vendor = static_cast<uint16_t>(v);
    product = static_cast<uint16_t>(p);
    return true;
}

std::optional<HidDeviceInfo> DescribeNode(udev_device* raw) {
    const char* node = udev_device_get_devnode(raw);
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(raw, "hid", nullptr);
    if (node == nullptr || hid == nullptr) {
        return std::nullopt;
    }
    HidDeviceInfo info;
    info.Path = node;
    if (!ParseHidId(udev_device_get_property_value(hid, "HID_ID"), info.VendorId, info.ProductId)) {
        return std::nullopt;
    }
    if (const char* name = udev_device_get_property_value(hid, "HID_NAME")) {
        info.Name = name;
    }
    if (udev_device_has_tag(raw, kSeatAccessTag) > 0) {
        info.AccessRule = NodeAccessRule::ActiveSeat;
    }
    const std::string descriptorPath =
        std::string(udev_device_get_syspath(hid)) + "/report_descriptor";
    if (auto bytes = ReadFileBytes(descriptorPath, kMaxDescriptorSize)) {
        info.Descriptor = std::move(*bytes);
    }
    return info;
}

// udev's monitor of hidraw arrivals and removals, or null when it cannot be had.
UdevMonitor WatchHidraw(udev* context) {
    UdevMonitor monitor(udev_monitor_new_from_netlink(context, "udev"));
    if (monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kSubsystem, nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor.get()) < 0) {
        return nullptr;
    }
    return monitor;
}

}  // namespace

HidrawBackend::HidrawBackend(QObject* parent) : HidrawBackend(PosixSystemCalls::Shared(), parent) {}

HidrawBackend::HidrawBackend(SystemCalls& calls, QObject* parent)
    : HidBackend(parent), calls_(calls), udev_(udev_new()), fd_(FileDescriptor::kNone, calls) {
    if (udev_ == nullptr) {
        return;
    }
    monitor_ = WatchHidraw(udev_.get());
    if (monitor_ == nullptr) {
        qCWarning(lcDevice) << "udev monitor unavailable: looking for the receiver every"
                            << kPollWithoutNoticesMs << "ms instead";
        return;
    }
    monitorNotifier_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_.get()),
                                                         QSocketNotifier::Read);
    connect(monitorNotifier_.get(), &QSocketNotifier::activated, this,
            &HidrawBackend::HandleMonitorReadable);
}

// The members go in the right order by themselves (notifiers before what they watch); Close
// comes first only to log a failed close.
HidrawBackend::~HidrawBackend() {
    Close();
}

std::vector<HidDeviceInfo> HidrawBackend::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    if (udev_ == nullptr) {
        return devices;
    }
    const UdevEnumerate enumerate(udev_enumerate_new(udev_.get()));
    if (enumerate == nullptr) {
        return devices;
    }
    udev_enumerate_add_match_subsystem(enumerate.get(), kSubsystem);
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        const UdevDevice raw(
            udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
        if (raw == nullptr) {
            continue;
        }
        if (auto info = DescribeNode(raw.get())) {
            devices.push_back(std::move(*info));
        }
    }
    return devices;
}

bool HidrawBackend::Open(const std::string& path) {
    Close();
    const CallResult opened = calls_.Open(path.c_str(), kOpenFlags);
    openDenied_ = opened.Failed() && (opened.Error == EACCES || opened.Error == EPERM);
    if (opened.Failed()) {
        qCDebug(lcDevice) << "cannot open" << path.c_str() << ":" << strerror(opened.Error);
        return false;
    }
    fd_.Reset(static_cast<int>(opened.Value));
    deviceNotifier_ = std::make_unique<QSocketNotifier>(fd_.Get(), QSocketNotifier::Read);
    connect(deviceNotifier_.get(), &QSocketNotifier::activated, this,
            &HidrawBackend::HandleDeviceReadable);
    return true;
}

bool HidrawBackend::MayOpen(const std::string& path) const {
    return ::access(path.c_str(), R_OK | W_OK) == 0;
}

void HidrawBackend::Close() {
    // The notifier goes first: it must not watch a number the kernel may hand out again.
    deviceNotifier_.reset();
    if (const int error = fd_.Reset(); error != 0) {
        qCDebug(lcDevice) << "close failed:" << strerror(error);
    }
}

int HidrawBackend::Write(const uint8_t* data, std::size_t size) {
    if (!fd_.IsOpen()) {
        return -1;
    }
    CallResult written;
    do {
        written = calls_.Write(fd_.Get(), data, size);
    } while (written.Failed() && written.Error == EINTR);
    if (written.Failed()) {
        // EAGAIN included: a full output queue does not drain while the GUI thread waits here,
        // so the command fails at once and the caller decides whether to send it again.
        qCDebug(lcDevice) << "write failed:" << strerror(written.Error);
        if (written.Error == ENODEV) {
            // An unplugged receiver may fail the write before its node reports anything to
            // read; closing now also keeps the read side from reporting the same loss again.
            Close();
            emit OpenDeviceLost();
        }
        return -1;
    }
    return static_cast<int>(written.Value);
}

void HidrawBackend::HandleDeviceReadable() {
    uint8_t buffer[kMaxReportSize];
    while (fd_.IsOpen()) {  // a report handler may have closed the device
        const CallResult read = calls_.Read(fd_.Get(), buffer, sizeof buffer);
        if (read.Value > 0) {
            emit InputReport(
                QByteArray(reinterpret_cast<const char*>(buffer), static_cast<int>(read.Value)));
            continue;
        }
        if (read.Failed() && read.Error == EINTR) {
            continue;
        }
        if (read.Failed() && read.Error == EAGAIN) {
            return;  // nothing more for now
        }
        // End of file or an error such as ENODEV: the receiver has gone.
        qCDebug(lcDevice) << "device lost:"
                          << (read.Failed() ? strerror(read.Error) : "end of file");
        Close();
        emit OpenDeviceLost();
        return;
    }
}

void HidrawBackend::HandleMonitorReadable() {
    while (UdevDevice(udev_monitor_receive_device(monitor_.get())) != nullptr) {
        emit DevicesChanged();
    }
}

}  // namespace vantrel
