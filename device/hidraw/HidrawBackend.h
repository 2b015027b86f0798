#pragma once

// The real receiver on Linux: hidraw nodes found and watched through libudev, report
// descriptors from sysfs, input reports read from a non-blocking node on the GUI thread.

#include <QSocketNotifier>
#include <memory>

#include "core/common/FileDescriptor.h"
#include "device/HidBackend.h"
#include "device/hidraw/SystemCalls.h"
#include "device/hidraw/UdevHandles.h"

namespace vantrel {

class HidrawBackend : public HidBackend {
    Q_OBJECT

public:
    explicit HidrawBackend(QObject* parent = nullptr);
    // Node access goes through calls, which must outlive the backend; tests pass a fake.
    explicit HidrawBackend(SystemCalls& calls, QObject* parent = nullptr);
    ~HidrawBackend() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return fd_.IsOpen(); }
    int Write(const uint8_t* data, std::size_t size) override;
    void ReadArrived() override { HandleDeviceReadable(); }

    // Whether hot-plug notices arrive (udev's monitor could be opened).
    bool Watching() const override { return monitor_ != nullptr; }
    bool OpenDenied() const override { return openDenied_; }
    bool MayOpen(const std::string& path) const override;

private:
    void HandleMonitorReadable();
    void HandleDeviceReadable();

    SystemCalls& calls_;
    UdevContext udev_;
    UdevMonitor monitor_;
    std::unique_ptr<QSocketNotifier> monitorNotifier_;
    FileDescriptor fd_;
    bool openDenied_ = false;
    std::unique_ptr<QSocketNotifier> deviceNotifier_;
};

}  // namespace vantrel
