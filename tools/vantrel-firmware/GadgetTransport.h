#pragma once

// The receiver as a USB gadget: the f_hid node (/dev/hidgN) carries the interrupt endpoints, and
// the gadget's UDC attribute binds it to a USB device controller (plugged in) or lets it go
// (pulled out). The kernel makes the node when it binds the gadget and removes it when it lets
// it go, so the node is opened after each plug and closed at each unplug. The node takes one input
// report at a time; the rest wait in order until the host has collected the one before, which it
// starts doing once its hidraw node is open.

#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <string>

#include "core/common/FileDescriptor.h"
#include "device/hidraw/SystemCalls.h"
#include "tools/vantrel-firmware/FirmwareTransport.h"
#include "tools/vantrel-firmware/ReportQueue.h"

namespace vantrel {

class GadgetTransport : public FirmwareTransport {
    Q_OBJECT

public:
    // nodePath: the f_hid node. udcFile: the gadget's UDC attribute; udcName: the controller
    // written to it to plug the receiver in. Opens, reads and writes go through calls, so a test
    // can give the answers a real node gives.
    GadgetTransport(std::string nodePath, std::string udcFile, std::string udcName,
                    SystemCalls& calls = PosixSystemCalls::Shared(), QObject* parent = nullptr);

    bool Attach(QString* error) override;
    bool Detach(QString* error) override;
    void Send(const QByteArray& report) override;

private:
    bool WriteUdc(const std::string& line, QString* error);
    bool OpenNode(QString* error);
    void CloseNode();
    std::string BoundUdc() const;
    ReportQueue::Outcome WriteReport(const QByteArray& report);
    void Flush();
    void HandleReadable();

    SystemCalls& calls_;
    std::string nodePath_;
    FileDescriptor node_;
    std::string udcFile_;
    std::string udcName_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    // Until the host has configured the gadget the node has no endpoint to write to, and says
    // so (ESHUTDOWN) while it also reads as writable: tried again after a while instead. A
    // waiting queue is also tried now and then in case the node's wake-up never comes.
    QTimer retryTimer_;
    bool endpointDown_ = false;
    int lastWriteError_ = 0;
    ReportQueue queue_;
    bool attached_ = false;
};

}  // namespace vantrel
