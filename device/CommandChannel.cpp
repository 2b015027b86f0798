#include "device/CommandChannel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <array>

namespace vantrel {

const char* CommandResultName(CommandResult result) {
    switch (result) {
        case CommandResult::Acknowledged:
            return "acknowledged";
        case CommandResult::TimedOut:
            return "timed out";
        case CommandResult::WriteFailed:
            return "write failed";
        case CommandResult::NoReceiver:
            return "no receiver";
    }
    return "";
}

CommandChannel::CommandChannel(ReceiverLink& link, const bool& terminating, QObject* parent)
    : QObject(parent), link_(link), terminating_(terminating) {
    ackTimer_.setSingleShot(true);
    ackTimer_.setTimerType(Qt::PreciseTimer);
}

void CommandChannel::RestartTimer(int intervalMs) {
    ackTimer_.stop();
    ackTimer_.setInterval(intervalMs);
    ackTimer_.start();
}

template <typename Condition>
void CommandChannel::ProcessEventsWhile(Condition condition) {
    while (condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

CommandResult CommandChannel::SendDeviceCommand(const DeviceCommand& command) {
    if (!link_.IsReceiverConnected()) {
        return CommandResult::NoReceiver;
    }
    // What the node holds now came before this command, whatever its first byte: an answer to
    // a command of an earlier run, or one that came too late. It is taken while nothing is
    // pending, so it cannot pass for this command's echo.
    link_.ReadArrived();
    if (!link_.IsReceiverConnected()) {
        return CommandResult::NoReceiver;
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
        // A write that found the receiver unplugged has already given it up.
        return link_.IsReceiverConnected() ? CommandResult::WriteFailed : CommandResult::NoReceiver;
    }
    ProcessEventsWhile([this] {
        return !terminating_ && link_.IsReceiverConnected() && ackPending_ && ackTimer_.isActive();
    });
    if (ackPending_) {
        return link_.IsReceiverConnected() ? CommandResult::TimedOut : CommandResult::NoReceiver;
    }
    if (NeedsSettle(command[0])) {
        RestartTimer(kSettleMs);
        ProcessEventsWhile([this] { return !terminating_ && ackTimer_.isActive(); });
    }
    return CommandResult::Acknowledged;
}

void CommandChannel::HandleReportData(const uint8_t* data, std::size_t size) {
    // The command byte is all the echo the receiver is known to repeat: matching the argument
    // bytes too would refuse a receiver that leaves them out, and would still not tell an old
    // answer to the same command from the new one.
    if (ackPending_ && size > 0 && data[0] == lastCommand_[0]) {
        ackPending_ = false;
    }
}

}  // namespace vantrel
