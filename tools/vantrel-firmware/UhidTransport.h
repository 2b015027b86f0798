#pragma once

// The receiver as a uhid device (/dev/uhid): the kernel's HID core sees a USB receiver with the
// given ids and the receiver's report descriptor, as if usbhid had found it. Creating the device
// plugs it in, destroying it pulls it out. Input reports wait until the HID core has started the
// device; before that the kernel refuses them.

#include <linux/uhid.h>

#include <QSocketNotifier>
#include <cstdint>
#include <string>

#include "core/common/FileDescriptor.h"
#include "tools/vantrel-firmware/FirmwareTransport.h"
#include "tools/vantrel-firmware/ReportQueue.h"

namespace vantrel {

struct UhidIdentity {
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    std::string Name;
    std::string Phys;
};

class UhidTransport : public FirmwareTransport {
    Q_OBJECT

public:
    // node: /dev/uhid (or a stand-in), opened read-write and non-blocking.
    UhidTransport(FileDescriptor node, UhidIdentity identity, QObject* parent = nullptr);

    bool Attach(QString* error) override;
    bool Detach(QString* error) override;
    void Send(const QByteArray& report) override;

private:
    bool WriteEvent(const uhid_event& event, QString* error);
    ReportQueue::Outcome WriteInput(const QByteArray& report);
    void HandleReadable();
    void HandleEvent(const uhid_event& event);
    void RefuseRequest(const uhid_event& request);

    FileDescriptor node_;
    UhidIdentity identity_;
    QSocketNotifier readNotifier_;
    ReportQueue queue_;
    bool attached_ = false;
    bool started_ = false;
};

}  // namespace vantrel
