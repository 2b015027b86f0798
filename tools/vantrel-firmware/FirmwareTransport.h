#pragma once

// Where the emulated mouse meets the host's own USB and HID stack: the device side of the
// receiver. A transport hands over the output reports the host wrote, sends input reports, and
// can leave the bus and come back, as a receiver pulled out and plugged in again.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vantrel {

class FirmwareTransport : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The receiver appears to the host; false with the reason when it cannot.
    virtual bool Attach(QString* error) = 0;
    // The receiver disappears; reports the host has not taken yet are dropped.
    virtual bool Detach(QString* error) = 0;
    // One input report, report id first. Kept in order until the host can take it.
    virtual void Send(const QByteArray& report) = 0;

signals:
    // One output report as the host sent it, report id first.
    void OutputReport(const QByteArray& report);
    // The node failed for good; the program cannot go on playing the receiver.
    void Failed(const QString& reason);
    // Something the host's stack did that is worth a line when tracing.
    void Notice(const QString& what);
};

}  // namespace vantrel
