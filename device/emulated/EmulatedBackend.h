#pragma once

// The built-in mouse behind the HidBackend seam: one receiver that enumerates with the configured
// ids and the receiver's report signature, acknowledges commands after a latency, and can be told
// to drop or delay acknowledgements, unplug, re-plug and send battery and CPI-level reports.

#include <QSet>
#include <deque>
#include <memory>
#include <optional>

#include "device/HidBackend.h"
#include "device/emulated/MouseEmulator.h"

namespace vantrel {

// The receiver's report descriptor: usage page and usage F1F2, report 5 with five input and six
// output bytes.
std::vector<uint8_t> EmulatedReceiverDescriptor();

class EmulatedBackend : public HidBackend {
    Q_OBJECT

public:
    static constexpr const char* kDevicePath = "emulated:receiver";
    static constexpr int kDefaultLatencyMs = 1;

    EmulatedBackend(uint16_t vendorId, uint16_t productId, QObject* parent = nullptr);

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    int Write(const uint8_t* data, std::size_t size) override;

    // Acknowledgements: all, none, only those of the given command bytes, or all of them with a
    // wrong command byte (as the echo of some other command).
    enum class AckMode { All, None, Only, Wrong };
    void SetAckMode(AckMode mode, QSet<uint8_t> only = {});
    void SetLatencyMs(int ms) { latencyMs_ = ms; }
    // A battery report the mouse sends as soon as the receiver is opened; none when empty.
    void SetBatteryOnOpen(std::optional<uint8_t> value) { batteryOnOpen_ = value; }
    // Reports the receiver still holds when the node is next opened, as an acknowledgement a
    // killed run never read: they wait in the node, unread, from the moment it opens.
    void SetWaitingAtOpen(std::vector<QByteArray> reports) { waitingAtOpen_ = std::move(reports); }
    // One input report (report id first) reaches the node now and waits there: it is read on
    // the event loop's next pass, or at once by ReadArrived.
    void Queue(const QByteArray& report);
    void ReadArrived() override;
    int LatencyMs() const { return latencyMs_; }

    void Plug();
    void Unplug();
    // Fault modes: arrivals and removals go unannounced (no hot-plug notices); the open node
    // fails a read while the receiver stays plugged in.
    void SetWatching(bool on) { watching_ = on; }
    bool Watching() const override { return watching_; }
    void FailRead();
    // The node is there but this user may not open it: as without the udev rule, or with the
    // rule for the active local seat matched but no such session.
    void SetDenyOpen(bool on, NodeAccessRule rule = NodeAccessRule::None) {
        denyOpen_ = on;
        accessRule_ = rule;
    }
    bool OpenDenied() const override { return deniedLastOpen_; }
    bool MayOpen(const std::string& path) const override;
    // Writes take one byte less than asked, as a receiver that stalls would.
    void SetShortWrites(bool on) { shortWrites_ = on; }
    bool IsPlugged() const { return plugged_; }
    // The receiver is pulled out right after it takes the count-th command from now; 0 never.
    void SetUnplugAfterCommands(int count) { unplugAfter_ = count; }
    // Any bytes as one input report, report id first: garbage, short or foreign reports.
    void SendRawReport(const QByteArray& report) { Deliver(report); }
    // Input reports as the mouse sends them (kind 117 / 118 with a value).
    void SendBattery(uint8_t value);
    void SendActiveCpiLevel(uint8_t level);
    void SendReport(uint8_t kind, uint8_t value);

    const MouseEmulator& Mouse() const { return mouse_; }

signals:
    // The receiver was plugged in or pulled out, announced or not: what plays the receiver on
    // a real bus follows it.
    void PluggedChanged(bool plugged);

private:
    bool Acknowledges(uint8_t commandByte) const;
    void Deliver(const QByteArray& report);

    uint16_t vendorId_;
    uint16_t productId_;
    MouseEmulator mouse_;
    bool plugged_ = true;
    bool watching_ = true;
    bool shortWrites_ = false;
    bool denyOpen_ = false;
    bool deniedLastOpen_ = false;
    NodeAccessRule accessRule_ = NodeAccessRule::None;
    bool open_ = false;
    AckMode ackMode_ = AckMode::All;
    QSet<uint8_t> ackOnly_;
    int latencyMs_ = kDefaultLatencyMs;
    int unplugAfter_ = 0;
    std::optional<uint8_t> batteryOnOpen_;
    std::vector<QByteArray> waitingAtOpen_;
    std::deque<QByteArray> unread_;  // in the node, oldest first; dropped when it closes
    // Incremented on every unplug, so reports scheduled before it are not delivered after it.
    int generation_ = 0;
};

}  // namespace vantrel
