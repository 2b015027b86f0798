#include "device/CommandChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <array>

namespace vantrel {

CommandChannel::CommandChannel(ReceiverLink& link, const bool& terminating, QObject* parent)
    : QObject(parent), link_(link), terminating_(terminating) {
    timerDevAck_.setSingleShot(true);
    timerDevAck_.setTimerType(Qt::PreciseTimer);
}

void CommandChannel::RestartTimer(int intervalMs) {
    timerDevAck_.stop();
    timerDevAck_.setInterval(intervalMs);
    timerDevAck_.start();
}

template <typename Condition>
void CommandChannel::ProcessEventsWhile(Condition condition) {
    while (condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool CommandChannel::SendDeviceCommand(const DeviceCommand& command) {
    if (!link_.IsReceiverConnected()) {
        return false;
    }
    lastCommand_ = command;
    std::array<uint8_t, kSendBufferSize> buffer{};
    buffer[0] = kReceiverReportId;
    std::copy(command.begin(), command.end(), buffer.begin() + 1);
    RestartTimer(kAckTimeoutMs);
    ackPending_ = true;

    // A matching receiver's output report is always this long.
    const int length = kReceiverOutputReportLength;
    if (link_.Write(buffer.data(), static_cast<std::size_t>(length)) != length) {
        return false;
    }
    ProcessEventsWhile([this] {
        return !terminating_ && link_.IsReceiverConnected() && ackPending_ &&
               timerDevAck_.isActive();
    });
    if (ackPending_) {
        return false;
    }
    if (NeedsSettle(command[0])) {
        RestartTimer(kSettleMs);
        ProcessEventsWhile([this] { return !terminating_ && timerDevAck_.isActive(); });
    }
    return true;
}

void CommandChannel::OnReportData(const uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == lastCommand_[0]) {
        ackPending_ = false;
    }
}

}  // namespace vantrel
