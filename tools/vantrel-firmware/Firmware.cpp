/*
 * Connects a backend and a transport by signals in the constructor, then passes each report
 * straight to the other side, so nothing is queued here. Start and Stop serve both the program's
 * own calls and later plug changes; in the second case a failure is emitted as Failed, since no
 * caller is there to take it. Both objects are held by reference and must outlive this one.
 */
#include "tools/vantrel-firmware/Firmware.h"

namespace vantrel {

namespace {

// Bytes 05 and 0a come out as "05 0A".
QString Hex(const QByteArray& report) {
    return QString::fromLatin1(report.toHex(' ').toUpper());
}

}  // namespace

Firmware::Firmware(EmulatedBackend& backend, FirmwareTransport& transport, QObject* parent)
    : QObject(parent), backend_(backend), transport_(transport) {
    connect(&transport_, &FirmwareTransport::OutputReport, this, &Firmware::HandleOutputReport);
    connect(&transport_, &FirmwareTransport::Failed, this, &Firmware::Failed);
    connect(&transport_, &FirmwareTransport::Notice, this, &Firmware::Trace);
    connect(&backend_, &HidBackend::InputReport, this, &Firmware::HandleInputReport);
    connect(&backend_, &EmulatedBackend::PluggedChanged, this, &Firmware::HandlePluggedChanged);
    connect(&backend_, &HidBackend::OpenDeviceLost, this, &Firmware::HandleDeviceLost);
}

bool Firmware::Start(QString* error) {
    // Unplugged is no error: the transport stays off the bus until HandlePluggedChanged calls
    // Start again.
    if (!backend_.IsPlugged()) {
        return true;
    }
    // Opened before the attach, so the host's first output report finds the backend open.
    backend_.Open(EmulatedBackend::kDevicePath);
    return transport_.Attach(error);
}

bool Firmware::Stop(QString* error) {
    return transport_.Detach(error);
}

void Firmware::HandleOutputReport(const QByteArray& report) {
    Trace("> " + Hex(report));
    backend_.Write(reinterpret_cast<const uint8_t*>(report.constData()),
                   static_cast<std::size_t>(report.size()));
}

void Firmware::HandleInputReport(const QByteArray& report) {
    Trace("< " + Hex(report));
    transport_.Send(report);
}

void Firmware::HandlePluggedChanged(bool plugged) {
    QString error;
    const bool done = plugged ? Start(&error) : Stop(&error);
    Trace(plugged ? "plugged in" : "pulled out");
    if (!done) {
        emit Failed(error);
    }
}

// A failed read has no counterpart on a bus: the mouse is still there, so it carries on.
void Firmware::HandleDeviceLost() {
    if (backend_.IsPlugged()) {
        backend_.Open(EmulatedBackend::kDevicePath);
    }
}

void Firmware::Trace(const QString& line) const {
    if (trace_) {
        trace_(line);
    }
}

}  // namespace vantrel
