#include "tools/vantrel-firmware/GadgetTransport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace vantrel {

namespace {

// Larger than any report of the receiver: a read never splits one.
constexpr std::size_t kReadBufferBytes = 64;
constexpr int kEndpointRetryMs = 10;
// A wake-up the node may not give: it marks a report pending while the gadget is off the bus
// and only clears that when the host configures it again.
constexpr int kMissedWakeRetryMs = 100;
// An empty line lets the controller go.
constexpr const char* kUnbindLine = "\n";

QString SystemError(const QString& what, const std::string& path, int error = errno) {
    return what + " " + QString::fromStdString(path) + ": " +
           QString::fromUtf8(std::strerror(error));
}

}  // namespace

GadgetTransport::GadgetTransport(FileDescriptor node, std::string udcFile, std::string udcName,
                                 QObject* parent)
    : FirmwareTransport(parent),
      node_(std::move(node)),
      udcFile_(std::move(udcFile)),
      udcName_(std::move(udcName)),
      readNotifier_(node_.Get(), QSocketNotifier::Read),
      writeNotifier_(node_.Get(), QSocketNotifier::Write),
      queue_([this](const QByteArray& report) { return WriteReport(report); }) {
    writeNotifier_.setEnabled(false);
    retryTimer_.setSingleShot(true);
    connect(&readNotifier_, &QSocketNotifier::activated, this, &GadgetTransport::HandleReadable);
    connect(&writeNotifier_, &QSocketNotifier::activated, this, &GadgetTransport::Flush);
    connect(&retryTimer_, &QTimer::timeout, this, &GadgetTransport::Flush);
}

std::string GadgetTransport::BoundUdc() const {
    std::string line;
    std::getline(std::ifstream(udcFile_), line);
    return line;
}

bool GadgetTransport::WriteUdc(const std::string& line, QString* error) {
    FileDescriptor file(::open(udcFile_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!file.IsOpen()) {
        *error = SystemError("cannot open the UDC file", udcFile_);
        return false;
    }
    const auto written = ::write(file.Get(), line.data(), line.size());
    if (written != static_cast<ssize_t>(line.size())) {
        *error = SystemError("cannot write the UDC file", udcFile_);
        return false;
    }
    return true;
}

bool GadgetTransport::Attach(QString* error) {
    // A gadget left bound to this controller is plugged in already; binding again would fail.
    if (!attached_ && BoundUdc() != udcName_ && !WriteUdc(udcName_ + "\n", error)) {
        return false;
    }
    attached_ = true;
    readNotifier_.setEnabled(true);
    return true;
}

bool GadgetTransport::Detach(QString* error) {
    queue_.Clear();
    writeNotifier_.setEnabled(false);
    retryTimer_.stop();
    if (!attached_) {
        return true;
    }
    attached_ = false;
    return WriteUdc(kUnbindLine, error);
}

void GadgetTransport::Send(const QByteArray& report) {
    if (!attached_) {
        return;
    }
    queue_.Push(report);
    if (!writeNotifier_.isEnabled() && !retryTimer_.isActive()) {
        Flush();
    }
}

ReportQueue::Outcome GadgetTransport::WriteReport(const QByteArray& report) {
    const auto written = ::write(node_.Get(), report.constData(), report.size());
    endpointDown_ = written < 0 && errno == ESHUTDOWN;
    if (written == report.size()) {
        return ReportQueue::Outcome::Sent;
    }
    if (written < 0 && (errno == EAGAIN || errno == EINTR || endpointDown_)) {
        return ReportQueue::Outcome::NotNow;
    }
    return ReportQueue::Outcome::Failed;
}

void GadgetTransport::Flush() {
    const ReportQueue::Outcome outcome = queue_.Flush();
    const int error = errno;
    const bool waiting = outcome == ReportQueue::Outcome::NotNow;
    writeNotifier_.setEnabled(waiting && !endpointDown_);
    if (waiting) {
        retryTimer_.start(endpointDown_ ? kEndpointRetryMs : kMissedWakeRetryMs);
    } else {
        retryTimer_.stop();
    }
    if (outcome == ReportQueue::Outcome::Failed) {
        queue_.Clear();
        emit Failed(SystemError("cannot write a report to", "the gadget node", error));
    }
}

void GadgetTransport::HandleReadable() {
    char buffer[kReadBufferBytes];
    for (;;) {
        const auto got = ::read(node_.Get(), buffer, sizeof buffer);
        if (got > 0) {
            emit OutputReport(QByteArray(buffer, static_cast<int>(got)));
        } else if (got < 0 && errno == EAGAIN) {
            return;
        } else if (got == 0 || errno != EINTR) {
            readNotifier_.setEnabled(false);
            emit Failed(got == 0 ? QStringLiteral("the gadget node was closed")
                                 : SystemError("cannot read a report from", "the gadget node"));
            return;
        }
    }
}

}  // namespace vantrel
