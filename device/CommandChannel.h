#pragma once

// Sends one command at a time and waits, in a nested event loop, for the receiver's echo:
// 3000 ms for the acknowledgement, then 100 ms to settle after commands 49, 82 and 83.

#include <QTimer>

#include "device/DeviceProtocol.h"
#include "device/ReceiverLink.h"

namespace vantrel {

// How one command ended. Only Acknowledged means the mouse took it.
enum class CommandResult {
    Acknowledged,
    TimedOut,     // written, but no echo within the time-out
    WriteFailed,  // the receiver took fewer bytes than the report holds
    NoReceiver,   // none held, or it went away during the wait
};

const char* CommandResultName(CommandResult result);

class CommandChannel : public QObject {
    Q_OBJECT

public:
    static constexpr int kAckTimeoutMs = 3000;
    static constexpr int kSettleMs = 100;
    static constexpr std::size_t kSendBufferSize = 128;

    CommandChannel(ReceiverLink& link, const bool& terminating, QObject* parent = nullptr);

    // Acknowledged when written in full and echoed in time (and, where due, settled).
    [[nodiscard]] CommandResult SendDeviceCommand(const DeviceCommand& command);
    // Every input report's data bytes pass here last: the echo of the last command byte ends
    // the wait.
    void HandleReportData(const uint8_t* data, std::size_t size);

    const DeviceCommand& LastCommand() const { return lastCommand_; }
    bool AckPending() const { return ackPending_; }
    QTimer& AckTimer() { return ackTimer_; }

private:
    void RestartTimer(int intervalMs);
    template <typename Condition>
    void ProcessEventsWhile(Condition condition);

    ReceiverLink& link_;
    const bool& terminating_;
    DeviceCommand lastCommand_{};
    bool ackPending_ = false;
    QTimer ackTimer_;
};

}  // namespace vantrel
