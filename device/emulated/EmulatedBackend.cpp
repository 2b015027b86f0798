/*
 * Plays a receiver in memory, with event-loop timers in place of a real node. A written report
 * goes to the mouse emulator, whose answer comes back as an input report after the latency if the
 * acknowledgement mode lets it through. Queued reports wait in a list that closing empties, while
 * delayed ones are tied to a generation number that an unplug or a failed read raises.
 */
#include "device/emulated/EmulatedBackend.h"

#include <QTimer>
#include <utility>

namespace vantrel {

std::vector<uint8_t> EmulatedReceiverDescriptor() {
    return {
        0x06, 0xF2, 0xF1,  // usage page F1F2
        0x0A, 0xF2, 0xF1,  // usage F1F2
        0xA1, 0x01,        // collection (application)
        0x85, 0x05,        //   report id 5
        0x15, 0x00,        //   logical minimum 0
        0x26, 0xFF, 0x00,  //   logical maximum 255
        0x75, 0x08,        //   report size 8
        0x95, 0x05,        //   report count 5
        0x09, 0x01,        //   usage 1
        0x81, 0x02,        //   input (data, variable, absolute)
        0x95, 0x06,        //   report count 6
        0x09, 0x02,        //   usage 2
        0x91, 0x02,        //   output (data, variable, absolute)
        0xC0,              // end collection
    };
}

EmulatedBackend::EmulatedBackend(uint16_t vendorId, uint16_t productId, QObject* parent)
    : HidBackend(parent), vendorId_(vendorId), productId_(productId) {}

std::vector<HidDeviceInfo> EmulatedBackend::Enumerate() {
    if (!plugged_) {
        return {};
    }
    return {{kDevicePath, vendorId_, productId_, EmulatedReceiverDescriptor(), "Emulated receiver",
             accessRule_}};
}

bool EmulatedBackend::MayOpen(const std::string& path) const {
    return path == kDevicePath && !denyOpen_;
}

bool EmulatedBackend::Open(const std::string& path) {
    Close();
    // Denied only if the node is there and refused; an unplugged receiver or a wrong path merely
    // fails.
    deniedLastOpen_ = plugged_ && path == kDevicePath && denyOpen_;
    open_ = plugged_ && path == kDevicePath && !denyOpen_;
    if (!open_) {
        return false;
    }
    // Read once: a receiver hands over what it held and holds it no more.
    for (const QByteArray& report : std::exchange(waitingAtOpen_, {})) {
        Queue(report);
    }
    // Goes through the latency timer, so it arrives after Open has returned.
    if (batteryOnOpen_) {
        SendBattery(*batteryOnOpen_);
    }
    return true;
}

void EmulatedBackend::Close() {
    open_ = false;
    unread_.clear();
}

void EmulatedBackend::Queue(const QByteArray& report) {
    if (!open_) {
        return;
    }
    // Each report posts its own pass, but the first pass drains the list and later ones may find
    // it empty.
    unread_.push_back(report);
    QTimer::singleShot(0, this, &EmulatedBackend::ReadArrived);
}

void EmulatedBackend::ReadArrived() {
    // A listener may close the node: what it still held goes with it.
    while (open_ && !unread_.empty()) {
        // Copied and removed before the signal, because a listener may close the node or call
        // ReadArrived again from within it.
        const QByteArray report = unread_.front();
        unread_.pop_front();
        emit InputReport(report);
    }
}

void EmulatedBackend::SetAckMode(AckMode mode, QSet<uint8_t> only) {
    ackMode_ = mode;
    ackOnly_ = std::move(only);
}

bool EmulatedBackend::Acknowledges(uint8_t commandByte) const {
    switch (ackMode_) {
        case AckMode::All:
            return true;
        case AckMode::None:
            return false;
        case AckMode::Only:
            return ackOnly_.contains(commandByte);
        case AckMode::Wrong:
            return true;
    }
    return false;
}

int EmulatedBackend::Write(const uint8_t* data, std::size_t size) {
    if (!open_ || !plugged_) {
        return -1;
    }
    // The emulator does not see a short write, nor does it count towards the unplug countdown.
    if (shortWrites_) {
        return static_cast<int>(size) - 1;
    }
    auto ack = mouse_.HandleOutputReport({data, size});
    // The emulator has already been given the report here, so a mode that withholds the
    // acknowledgement drops only the answer.
    if (ack && Acknowledges((*ack)[0])) {
        if (ackMode_ == AckMode::Wrong) {
            ++(*ack)[0];
        }
        QByteArray report(1, static_cast<char>(kReceiverReportId));
        report.append(reinterpret_cast<const char*>(ack->data()), static_cast<int>(ack->size()));
        Deliver(report);
    }
    // With a count of 2 the first full write leaves 1 and the second reaches 0.
    if (unplugAfter_ > 0 && --unplugAfter_ == 0) {
        // After the write returns, as a receiver pulled out while the mouse works on a command.
        QTimer::singleShot(0, this, &EmulatedBackend::Unplug);
    }
    return static_cast<int>(size);
}

void EmulatedBackend::Deliver(const QByteArray& report) {
    // A report sent in generation 0 is dropped once an unplug has made it 1, even if the receiver
    // is plugged in and open again by then.
    const int generation = generation_;
    QTimer::singleShot(latencyMs_, Qt::PreciseTimer, this, [this, report, generation] {
        if (open_ && plugged_ && generation == generation_) {
            emit InputReport(report);
        }
    });
}

void EmulatedBackend::Plug() {
    if (plugged_) {
        return;
    }
    plugged_ = true;
    if (watching_) {
        emit DevicesChanged();
    }
    emit PluggedChanged(true);
}

void EmulatedBackend::FailRead() {
    if (!open_) {
        return;
    }
    ++generation_;
    // Closed before the signal, so a listener finds the node shut; plugged_ stays set, so the
    // receiver still enumerates.
    Close();
    emit OpenDeviceLost();
}

void EmulatedBackend::Unplug() {
    if (!plugged_) {
        return;
    }
    // Set first, so that a listener that enumerates or reopens during the signals below finds no
    // receiver.
    plugged_ = false;
    ++generation_;
    if (open_) {
        Close();
        emit OpenDeviceLost();
    }
    if (watching_) {
        emit DevicesChanged();
    }
    emit PluggedChanged(false);
}

void EmulatedBackend::SendBattery(uint8_t value) {
    SendReport(report::kBattery, value);
}

void EmulatedBackend::SendActiveCpiLevel(uint8_t level) {
    SendReport(report::kActiveCpiLevel, level);
}

void EmulatedBackend::SendReport(uint8_t kind, uint8_t value) {
    // Bytes after the kind and value stay zero, which keeps the report at full length.
    QByteArray report(1 + static_cast<int>(kInputDataSize), '\0');
    report[0] = static_cast<char>(kReceiverReportId);
    report[1] = static_cast<char>(kind);
    report[2] = static_cast<char>(value);
    Deliver(report);
}

}  // namespace vantrel
