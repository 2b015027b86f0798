/*
 * Keeps one receiver checked out of a HID backend and relays its traffic. CheckOut scans, opens
 * and remembers a device; writes then go to the backend, and its signals come back through the
 * connections made in the constructor. A loss clears the plugged mark but keeps the held device
 * until CheckIn or a later successful CheckOut.
 */
#include "device/ReceiverLink.h"

#include <QMetaMethod>

#include "device/ReceiverMatch.h"

namespace vantrel {

ReceiverLink::ReceiverLink(HidBackend& backend, const AppSettings& settings, QObject* parent)
    : QObject(parent), backend_(backend), settings_(settings) {
    connect(&backend_, &HidBackend::InputReport, this, [this](const QByteArray& report) {
        emit Traced(kTraceRead, report);
        emit ReportReceived(report);
    });
    connect(&backend_, &HidBackend::OpenDeviceLost, this, [this] {
        // Cleared before the signal so that a listener already sees the receiver as disconnected;
        // held_ stays, so its path can still be looked up.
        plugged_ = false;
        emit ReceiverLost();
    });
    connect(&backend_, &HidBackend::DevicesChanged, this, &ReceiverLink::DevicesChanged);
}

bool ReceiverLink::IsReceiverConnected() const {
    return held_.has_value() && plugged_ && backend_.IsOpen();
}

bool ReceiverLink::HeldDeviceStillPlugged() {
    if (!held_ || !plugged_ || !backend_.IsOpen()) {
        plugged_ = false;
        return false;
    }
    for (const HidDeviceInfo& device : backend_.Enumerate()) {
        if (device.Path == held_->Path) {
            return true;
        }
    }
    // Once cleared here, only a successful CheckOut sets it again.
    plugged_ = false;
    return false;
}

bool ReceiverLink::HeldDeviceListed() {
    if (!held_) {
        return false;
    }
    for (const HidDeviceInfo& device : backend_.Enumerate()) {
        if (device.Path == held_->Path) {
            return true;
        }
    }
    return false;
}

bool ReceiverLink::CheckOut() {
    denied_.reset();
    for (HidDeviceInfo& device : backend_.Enumerate()) {
        if (!MatchesReceiver(device, settings_)) {
            continue;
        }
        if (backend_.Open(device.Path)) {
            denied_.reset();
            held_ = std::move(device);
            plugged_ = true;
            return true;
        }
        if (backend_.OpenDenied() && !denied_) {
            // Only the first refused match is kept; a later match that opens discards it.
            denied_ = std::move(device);
        }
    }
    return false;
}

const std::string& ReceiverLink::DeniedPath() const {
    static const std::string kNone;
    return denied_ ? denied_->Path : kNone;
}

void ReceiverLink::CheckIn() {
    backend_.Close();
    held_.reset();
    plugged_ = false;
}

int ReceiverLink::Write(const uint8_t* data, std::size_t size) {
    // The bytes are copied only for a listener: most runs trace nothing.
    if (isSignalConnected(QMetaMethod::fromSignal(&ReceiverLink::Traced))) {
        // Traced ahead of the write, so a report whose write then fails is traced too.
        emit Traced(kTraceWritten,
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    }
    return backend_.Write(data, size);
}

}  // namespace vantrel
