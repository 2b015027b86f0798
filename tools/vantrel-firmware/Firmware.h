#pragma once

// The emulated mouse played on a bus: the transport's output reports go to the backend, the
// backend's input reports go out through the transport, and the backend's plug and unplug move
// the receiver on and off the bus. The backend keeps its own latency and fault modes, so the
// same model serves the tests in process, "--simulate" and a real kernel.

#include <QObject>
#include <QString>
#include <functional>

#include "device/emulated/EmulatedBackend.h"
#include "tools/vantrel-firmware/FirmwareTransport.h"

namespace vantrel {

class Firmware : public QObject {
    Q_OBJECT

public:
    using TraceSink = std::function<void(const QString& line)>;

    Firmware(EmulatedBackend& backend, FirmwareTransport& transport, QObject* parent = nullptr);

    // Every report in ("> 05 …") and out ("< 05 …") and the host's notices, one line each.
    void SetTrace(TraceSink sink) { trace_ = std::move(sink); }
    // Opens the backend and puts the receiver on the bus (when the backend is plugged in).
    bool Start(QString* error);
    // Takes the receiver off the bus.
    bool Stop(QString* error);

signals:
    // The receiver can no longer be played: the transport failed, or could not follow a plug.
    void Failed(const QString& reason);

private:
    void HandleOutputReport(const QByteArray& report);
    void HandleInputReport(const QByteArray& report);
    void HandlePluggedChanged(bool plugged);
    void HandleDeviceLost();
    void Trace(const QString& line) const;

    EmulatedBackend& backend_;
    FirmwareTransport& transport_;
    TraceSink trace_;
};

}  // namespace vantrel
