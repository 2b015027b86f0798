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

QString SystemError(const QString& what, const std::string& path, int error) {
    return what + " " + QString::fromStdString(path) + ": " +
           QString::fromUtf8(std::strerror(error));
}

}  // namespace

GadgetTransport::GadgetTransport(FileDescriptor node, std::string udcFile, std::string udcName,
                                 SystemCalls& calls, QObject* parent)
    : FirmwareTransport(parent),
      calls_(calls),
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
    const CallResult opened = calls_.Open(udcFile_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (opened.Failed()) {
        *error = SystemError("cannot open the UDC file", udcFile_, opened.Error);
        return false;
    }
    const FileDescriptor file(static_cast<int>(opened.Value), calls_);
    const CallResult written = calls_.Write(file.Get(), line.data(), line.size());
    if (written.Value != static_cast<ssize_t>(line.size())) {
        *error = SystemError("cannot write the UDC file", udcFile_, written.Error);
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
    const CallResult written =
        calls_.Write(node_.Get(), report.constData(), static_cast<std::size_t>(report.size()));
    lastWriteError_ = written.Error;
    endpointDown_ = written.Failed() && written.Error == ESHUTDOWN;
    if (written.Value == report.size()) {
        return ReportQueue::Outcome::Sent;
    }
    if (written.Failed() && (written.Error == EAGAIN || written.Error == EINTR || endpointDown_)) {
        return ReportQueue::Outcome::NotNow;
    }
    return ReportQueue::Outcome::Failed;
}

void GadgetTransport::Flush() {
    const ReportQueue::Outcome outcome = queue_.Flush();
    const bool waiting = outcome == ReportQueue::Outcome::NotNow;
    writeNotifier_.setEnabled(waiting && !endpointDown_);
    if (waiting) {
        retryTimer_.start(endpointDown_ ? kEndpointRetryMs : kMissedWakeRetryMs);
    } else {
        retryTimer_.stop();
    }
    if (outcome == ReportQueue::Outcome::Failed) {
        queue_.Clear();
        emit Failed(SystemError("cannot write a report to", "the gadget node", lastWriteError_));
    }
}

void GadgetTransport::HandleReadable() {
    char buffer[kReadBufferBytes];
    for (;;) {
        const CallResult got = calls_.Read(node_.Get(), buffer, sizeof buffer);
        if (got.Value > 0) {
            emit OutputReport(QByteArray(buffer, static_cast<int>(got.Value)));
        } else if (got.Failed() && got.Error == EAGAIN) {
            return;
        } else if (got.Value == 0 || got.Error != EINTR) {
            readNotifier_.setEnabled(false);
            emit Failed(got.Value == 0 ? QStringLiteral("the gadget node was closed")
                                       : SystemError("cannot read a report from", "the gadget node",
                                                     got.Error));
            return;
        }
    }
}

}  // namespace vantrel
