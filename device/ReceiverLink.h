#pragma once

// Holds on to the one receiver while it is plugged in: finds it among the HID devices, opens it,
// writes output reports to it and passes on its input reports.

#include <QByteArray>
#include <QObject>
#include <optional>

#include "core/settings/AppSettings.h"
#include "device/HidBackend.h"

namespace vantrel {

// The direction of a traced report.
constexpr char kTraceWritten = '>';
constexpr char kTraceRead = '<';

class ReceiverLink : public QObject {
    Q_OBJECT

public:
    ReceiverLink(HidBackend& backend, const AppSettings& settings, QObject* parent = nullptr);

    // A receiver is held, plugged in and open.
    bool IsReceiverConnected() const;
    bool IsHeld() const { return held_.has_value(); }
    const std::optional<HidDeviceInfo>& Held() const { return held_; }
    // Whether the held device still enumerates and is open.
    bool HeldDeviceStillPlugged();
    // Whether the held device's node is still listed, whatever state its handle is in.
    bool HeldDeviceListed();

    // Opens the first enumerated device that matches the receiver and can be opened.
    bool CheckOut();
    // The receiver the last CheckOut found but was not allowed to open; none when none.
    const std::optional<HidDeviceInfo>& Denied() const { return denied_; }
    // Its node; empty when none.
    const std::string& DeniedPath() const;
    void CheckIn();

    // Passes on at once the input reports that wait unread in the open node.
    void ReadArrived() { backend_.ReadArrived(); }
    // Writes one output report; the bytes written or -1.
    int Write(const uint8_t* data, std::size_t size);

signals:
    // Each report written ('>') and read ('<'), report id first, before it goes on.
    void Traced(char direction, const QByteArray& report);
    // An input report of the held receiver, report id first.
    void ReportReceived(const QByteArray& report);
    void DevicesChanged();
    // The open receiver failed a read or vanished: it is to be treated as removed.
    void ReceiverLost();

private:
    HidBackend& backend_;
    const AppSettings& settings_;
    std::optional<HidDeviceInfo> held_;
    bool plugged_ = false;
    std::optional<HidDeviceInfo> denied_;
};

}  // namespace vantrel
