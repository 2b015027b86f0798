#pragma once

// The seam between the device link and the platform's HID access: enumerate devices, open one,
// write output reports, and receive input reports and hot-plug notices as Qt signals on the GUI
// thread. HidrawBackend is the real receiver on Linux; EmulatedBackend is the built-in mouse.

#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "device/HidDeviceInfo.h"

namespace vantrel {

// How often the device link looks for the receiver when no hot-plug notices come.
constexpr int kPollWithoutNoticesMs = 2000;

class HidBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens the device for writing and reading; input reports arrive through InputReport.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Writes one output report (report id first). Returns the bytes written, -1 on error.
    virtual int Write(const uint8_t* data, std::size_t size) = 0;
    // Whether arrivals and removals are announced through DevicesChanged; without that the
    // device link looks for the receiver itself from time to time.
    virtual bool Watching() const { return true; }
    // Whether the last Open failed because this user may not open the node.
    virtual bool OpenDenied() const { return false; }
    // Reads at once, through InputReport, every report that has reached the open node and not
    // been read yet, rather than on the event loop's next pass.
    virtual void ReadArrived() {}
    // Whether this user may open the node for reading and writing, without opening it; a
    // backend that cannot tell says yes and lets Open find out.
    virtual bool MayOpen(const std::string& /*path*/) const { return true; }

signals:
    // One input report of the open device, report id first.
    void InputReport(const QByteArray& report);
    // The list of devices changed: something arrived or left.
    void DevicesChanged();
    // The open device went away (read error or removal); it has been closed.
    void OpenDeviceLost();
};

}  // namespace vantrel
