/*
 * Speaks the uhid protocol over one descriptor: each write is a whole uhid_event, and each read
 * brings one event from the kernel. Attach and Detach create and destroy the device, while the
 * node itself stays open for the life of the transport. Two flags guard the input reports:
 * attached_ says the device was created, and started_ says the kernel has announced UHID_START.
 * Send drops reports without the first and queues them without the second. HandleReadable passes
 * kernel events to HandleEvent, which emits output reports and answers report requests.
 */
#include "tools/vantrel-firmware/UhidTransport.h"

#include <linux/input.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "device/emulated/EmulatedBackend.h"

namespace vantrel {

namespace {

// The default argument is evaluated at the call, so errno must still be that of the failed call.
QString SystemError(const QString& what, int error = errno) {
    return what + ": " + QString::fromUtf8(std::strerror(error));
}

// The event lives on the heap: it is over four kilobytes, mostly an unused data area.
std::unique_ptr<uhid_event> EmptyEvent(uint32_t type) {
    auto event = std::make_unique<uhid_event>();
    std::memset(event.get(), 0, sizeof(uhid_event));
    event->type = type;
    return event;
}

// Relies on a field already zeroed by EmptyEvent, since no terminator is written. In a field of
// 128 bytes a text of 200 is cut to 127.
void CopyText(const std::string& text, uint8_t* field, std::size_t fieldSize) {
    // The last byte stays zero: the kernel reads a terminated string.
    std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

}  // namespace

UhidTransport::UhidTransport(FileDescriptor node, UhidIdentity identity, QObject* parent)
    : FirmwareTransport(parent),
      node_(std::move(node)),
      identity_(std::move(identity)),
      readNotifier_(node_.Get(), QSocketNotifier::Read),
      queue_([this](const QByteArray& report) { return WriteInput(report); }) {
    connect(&readNotifier_, &QSocketNotifier::activated, this, &UhidTransport::HandleReadable);
}

bool UhidTransport::WriteEvent(const uhid_event& event, QString* error) {
    const auto written = ::write(node_.Get(), &event, sizeof event);
    if (written != static_cast<ssize_t>(sizeof event)) {
        *error = SystemError("cannot write to the uhid node");
        return false;
    }
    return true;
}

bool UhidTransport::Attach(QString* error) {
    if (attached_) {
        return true;
    }
    const auto event = EmptyEvent(UHID_CREATE2);
    auto& create = event->u.create2;
    const std::vector<uint8_t> descriptor = EmulatedReceiverDescriptor();
    CopyText(identity_.Name, create.name, sizeof create.name);
    CopyText(identity_.Phys, create.phys, sizeof create.phys);
    create.rd_size = static_cast<uint16_t>(descriptor.size());
    create.bus = BUS_USB;
    create.vendor = identity_.VendorId;
    create.product = identity_.ProductId;
    std::memcpy(create.rd_data, descriptor.data(), descriptor.size());
    // A refused create leaves attached_ false, so Attach can be tried again and Detach has nothing
    // to destroy.
    attached_ = WriteEvent(*event, error);
    return attached_;
}

bool UhidTransport::Detach(QString* error) {
    queue_.Clear();
    // Reset here without waiting for UHID_STOP to be read, so reports sent after the next Attach
    // wait for that device's own start.
    started_ = false;
    if (!attached_) {
        return true;
    }
    attached_ = false;
    return WriteEvent(*EmptyEvent(UHID_DESTROY), error);
}

void UhidTransport::Send(const QByteArray& report) {
    if (!attached_) {
        return;
    }
    queue_.Push(report);
    // Before the start the report just stays queued; the UHID_START case flushes it.
    if (started_) {
        queue_.Flush();
    }
}

ReportQueue::Outcome UhidTransport::WriteInput(const QByteArray& report) {
    const auto event = EmptyEvent(UHID_INPUT2);
    // Bounds the copy to the event's data area; a longer report is cut.
    const auto size = std::min<std::size_t>(report.size(), UHID_DATA_MAX);
    event->u.input2.size = static_cast<uint16_t>(size);
    std::memcpy(event->u.input2.data, report.constData(), size);
    QString error;
    if (!WriteEvent(*event, &error)) {
        // The kernel took the device down meanwhile: the report is lost, as on a real bus.
        emit Notice("input report dropped: " + error);
    }
    // Sent is returned even for a dropped report, so the queue removes it and goes on with the
    // next. Flush therefore always empties this queue, and no retry is needed.
    return ReportQueue::Outcome::Sent;
}

void UhidTransport::HandleReadable() {
    // The type given here is only a filler, as each read overwrites it. One buffer serves all
    // reads, so HandleEvent must finish with an event before it returns.
    const auto event = EmptyEvent(UHID_DESTROY);
    for (;;) {
        const auto got = ::read(node_.Get(), event.get(), sizeof(uhid_event));
        if (got > 0) {
            HandleEvent(*event);
        } else if (got < 0 && errno == EAGAIN) {
            return;
        } else if (got == 0 || errno != EINTR) {
            // The node may stay readable after this, and the notifier would then emit Failed again
            // and again.
            readNotifier_.setEnabled(false);
            emit Failed(got == 0 ? QStringLiteral("the uhid node was closed")
                                 : SystemError("cannot read from the uhid node"));
            return;
        }
    }
}

void UhidTransport::HandleEvent(const uhid_event& event) {
    switch (event.type) {
        case UHID_START:
            emit Notice("uhid: start");
            started_ = true;
            queue_.Flush();
            break;
        case UHID_STOP:
            emit Notice("uhid: stop");
            // Reports sent from now on are kept for the next start, unless Detach clears them
            // first.
            started_ = false;
            break;
        case UHID_OPEN:
        case UHID_CLOSE:
            emit Notice(event.type == UHID_OPEN ? "uhid: open" : "uhid: close");
            break;
        case UHID_OUTPUT:
            // Reports of another type are ignored. The size is bounded by the data area before
            // use, and QByteArray copies the bytes, so the buffer is free for the next read.
            if (event.u.output.rtype == UHID_OUTPUT_REPORT) {
                const auto size = std::min<std::size_t>(event.u.output.size, UHID_DATA_MAX);
                emit OutputReport(QByteArray(reinterpret_cast<const char*>(event.u.output.data),
                                             static_cast<int>(size)));
            }
            break;
        case UHID_GET_REPORT:
        case UHID_SET_REPORT:
            RefuseRequest(event);
            break;
        default:
            break;
    }
}

// The receiver has no feature reports; an answer right away spares the host its time-out.
void UhidTransport::RefuseRequest(const uhid_event& request) {
    const bool get = request.type == UHID_GET_REPORT;
    const auto reply = EmptyEvent(get ? UHID_GET_REPORT_REPLY : UHID_SET_REPORT_REPLY);
    if (get) {
        // The kernel matches a reply to its waiting request by this id, so it is copied back
        // unchanged.
        reply->u.get_report_reply.id = request.u.get_report.id;
        reply->u.get_report_reply.err = EIO;
    } else {
        reply->u.set_report_reply.id = request.u.set_report.id;
        reply->u.set_report_reply.err = EIO;
    }
    QString error;
    if (!WriteEvent(*reply, &error)) {
        emit Notice("report request left unanswered: " + error);
    }
}

}  // namespace vantrel
