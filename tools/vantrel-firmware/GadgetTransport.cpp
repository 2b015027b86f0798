/*
 * Plugs the receiver in by writing the controller's name to the UDC file and then opening the
 * node, and unplugs it in the reverse order. Input reports go from Send through the queue to
 * WriteReport, and Flush decides from the outcome whether the write notifier or the retry timer
 * brings the next attempt. Output reports are read as the read notifier fires and are emitted one
 * by one. The notifiers exist only while the node is open, and everything runs from the event loop
 * of one thread.
 */
#include "tools/vantrel-firmware/GadgetTransport.h"

#include <fcntl.h>
#include <unistd.h>

#include <QThread>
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
constexpr int kNodeFlags = O_RDWR | O_NONBLOCK | O_CLOEXEC;
// The kernel makes the node while it binds the gadget; a slow machine may show it a little late.
constexpr int kNodeWaitMs = 2000;
constexpr int kNodeWaitStepMs = 10;

QString SystemError(const QString& what, const std::string& path, int error) {
    return what + " " + QString::fromStdString(path) + ": " +
           QString::fromUtf8(std::strerror(error));
}

}  // namespace

GadgetTransport::GadgetTransport(std::string nodePath, std::string udcFile, std::string udcName,
                                 SystemCalls& calls, QObject* parent)
    : FirmwareTransport(parent),
      calls_(calls),
      nodePath_(std::move(nodePath)),
      node_(FileDescriptor::kNone, calls),
      udcFile_(std::move(udcFile)),
      udcName_(std::move(udcName)),
      queue_([this](const QByteArray& report) { return WriteReport(report); }) {
    // Single shot, because each Flush decides anew whether another attempt is needed and how soon.
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &GadgetTransport::Flush);
}

bool GadgetTransport::OpenNode(QString* error) {
    CallResult opened = calls_.Open(nodePath_.c_str(), kNodeFlags);
    // Only a node that does not exist yet is worth waiting for; any other error ends the loop at
    // once. At 10 ms a step the limit of 2000 ms allows 200 more attempts, and the thread is
    // blocked meanwhile.
    for (int waited = 0; opened.Failed() && opened.Error == ENOENT && waited < kNodeWaitMs;
         waited += kNodeWaitStepMs) {
        QThread::msleep(kNodeWaitStepMs);
        opened = calls_.Open(nodePath_.c_str(), kNodeFlags);
    }
    if (opened.Failed()) {
        *error = SystemError("cannot open", nodePath_, opened.Error);
        return false;
    }
    node_ = FileDescriptor(static_cast<int>(opened.Value), calls_);
    readNotifier_ = std::make_unique<QSocketNotifier>(node_.Get(), QSocketNotifier::Read);
    writeNotifier_ = std::make_unique<QSocketNotifier>(node_.Get(), QSocketNotifier::Write);
    // An idle node is writable nearly all the time, so this notifier is on only while a report
    // waits.
    writeNotifier_->setEnabled(false);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this,
            &GadgetTransport::HandleReadable);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &GadgetTransport::Flush);
    return true;
}

void GadgetTransport::CloseNode() {
    // The notifiers watch the descriptor's number, so they go before it is closed and the number
    // can be used again.
    readNotifier_.reset();
    writeNotifier_.reset();
    node_.Reset();
}

std::string GadgetTransport::BoundUdc() const {
    std::string line;
    // The line comes without its newline, so it compares directly with udcName_. A file that
    // cannot be read gives an empty line, which counts as not bound.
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
    // A short write is a failure too: the line has to arrive whole in one call.
    if (written.Value != static_cast<ssize_t>(line.size())) {
        *error = SystemError("cannot write the UDC file", udcFile_, written.Error);
        return false;
    }
    return true;
}

bool GadgetTransport::Attach(QString* error) {
    if (attached_) {
        return true;
    }
    // A gadget left bound to this controller is plugged in already; binding again would fail.
    if (BoundUdc() != udcName_ && !WriteUdc(udcName_ + "\n", error)) {
        return false;
    }
    if (!OpenNode(error)) {
        // Lets the controller go again, so that a failed Attach does not leave a plugged receiver
        // that nobody serves. The result of this write goes to ignored, so error keeps the reason
        // the node could not be opened.
        QString ignored;
        WriteUdc(kUnbindLine, &ignored);
        return false;
    }
    attached_ = true;
    return true;
}

bool GadgetTransport::Detach(QString* error) {
    queue_.Clear();
    retryTimer_.stop();
    CloseNode();
    if (!attached_) {
        return true;
    }
    // Cleared before the write, so the transport counts as detached even if the unbind fails. A
    // later Attach then finds the controller's name still in the file and skips the binding.
    attached_ = false;
    return WriteUdc(kUnbindLine, error);
}

void GadgetTransport::Send(const QByteArray& report) {
    if (!attached_) {
        return;
    }
    queue_.Push(report);
    // If the notifier or the timer is armed, an older report is still waiting and its wake-up will
    // flush this one too. Otherwise nothing is due to call Flush, so it is called here.
    if (!writeNotifier_->isEnabled() && !retryTimer_.isActive()) {
        Flush();
    }
}

ReportQueue::Outcome GadgetTransport::WriteReport(const QByteArray& report) {
    const CallResult written =
        calls_.Write(node_.Get(), report.constData(), static_cast<std::size_t>(report.size()));
    // The outcome has no room for the cause, so these two members carry it to Flush: one for the
    // error text, the other to choose between notifier and timer.
    lastWriteError_ = written.Error;
    endpointDown_ = written.Failed() && written.Error == ESHUTDOWN;
    if (written.Value == report.size()) {
        return ReportQueue::Outcome::Sent;
    }
    // Short writes do not reach NotNow, since repeating one would send the start of the report
    // twice.
    if (written.Failed() && (written.Error == EAGAIN || written.Error == EINTR || endpointDown_)) {
        return ReportQueue::Outcome::NotNow;
    }
    return ReportQueue::Outcome::Failed;
}

void GadgetTransport::Flush() {
    const ReportQueue::Outcome outcome = queue_.Flush();
    const bool waiting = outcome == ReportQueue::Outcome::NotNow;
    if (writeNotifier_) {
        // With the endpoint down the node still reads as writable, so an enabled notifier would
        // fire without pause.
        writeNotifier_->setEnabled(waiting && !endpointDown_);
    }
    if (waiting) {
        // After ESHUTDOWN the timer is the only way back, hence the 10 ms. After EAGAIN the
        // notifier normally comes first and 100 ms is just the fallback; whichever fires runs
        // Flush, which sets both again.
        retryTimer_.start(endpointDown_ ? kEndpointRetryMs : kMissedWakeRetryMs);
    } else {
        retryTimer_.stop();
    }
    if (outcome == ReportQueue::Outcome::Failed) {
        // The report that failed is still at the front, and without this the next Send would try
        // it again.
        queue_.Clear();
        emit Failed(SystemError("cannot write a report to", "the gadget node", lastWriteError_));
    }
}

void GadgetTransport::HandleReadable() {
    char buffer[kReadBufferBytes];
    // Empties the node on each wake-up: EAGAIN ends the loop, EINTR repeats the read.
    for (;;) {
        const CallResult got = calls_.Read(node_.Get(), buffer, sizeof buffer);
        if (got.Value > 0) {
            emit OutputReport(QByteArray(buffer, static_cast<int>(got.Value)));
        } else if (got.Failed() && got.Error == EAGAIN) {
            return;
        } else if (got.Value == 0 || got.Error != EINTR) {
            // A closed or failed node can stay readable, so without this the notifier would report
            // the same failure over and over.
            readNotifier_->setEnabled(false);
            emit Failed(got.Value == 0 ? QStringLiteral("the gadget node was closed")
                                       : SystemError("cannot read a report from", "the gadget node",
                                                     got.Error));
            return;
        }
    }
}

}  // namespace vantrel
