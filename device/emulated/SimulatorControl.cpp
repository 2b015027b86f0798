/*
 * Lets local clients drive the emulated backend with lines of text. One notifier watches the
 * listening socket; each accepted client gets its own notifier and input buffer in connections_,
 * keyed by descriptor number. ReadConnection cuts the buffer into lines, and Execute turns each
 * into backend calls and one answer. Because Execute can re-enter the event loop, no reference
 * into connections_ may be kept across it.
 */
#include "device/emulated/SimulatorControl.h"

#include <QFile>

namespace vantrel {

namespace {

// Limits the unfinished line left after the complete ones have been carried out; a client that
// exceeds it is dropped.
constexpr size_t kMaxLineLength = 1024;
// What one read may take: a few commands at a time, never an endless line.
constexpr size_t kReadRoom = 4 * kMaxLineLength;

// Base 0 lets the prefix choose the notation: "31" and "0x1F" both give 31, while "010" is octal
// and gives 8. A missing word leaves ok false and is refused like "256" or "-1".
std::optional<uint8_t> ByteArgument(const QStringList& words, int index) {
    bool ok = false;
    const uint value = index < words.size() ? words[index].toUInt(&ok, 0) : 0;
    if (!ok || value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

SimulatorControl::SimulatorControl(EmulatedBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend) {}

bool SimulatorControl::Listen(const QString& socketPath, QString* error) {
    // Clients and the old notifier go before the listener is set up again, so no notifier is left
    // on its former socket. A failed call has therefore already disconnected the earlier clients.
    connections_.clear();
    listening_.reset();
    std::string why;
    if (!listener_.Listen(QFile::encodeName(socketPath).toStdString(), &why)) {
        if (error != nullptr) {
            *error = QString::fromStdString(why);
        }
        return false;
    }
    listening_ = std::make_unique<QSocketNotifier>(listener_.Fd(), QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this,
            &SimulatorControl::HandleNewConnection);
    return true;
}

// Only this user's processes may drive the mouse: the listener refuses the others.
void SimulatorControl::HandleNewConnection() {
    // Several clients may be waiting behind one signal, so this accepts until it gets a descriptor
    // that is not open.
    for (FileDescriptor socket = listener_.AcceptSameUser(); socket.IsOpen();
         socket = listener_.AcceptSameUser()) {
        // The number is taken before the socket is moved into the map. The handler captures only
        // this number and looks the connection up, so it holds no pointer to an entry that may be
        // erased.
        const int fd = socket.Get();
        auto readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(readable.get(), &QSocketNotifier::activated, this,
                [this, fd] { ReadConnection(fd); });
        connections_[fd] = Connection{std::move(socket), std::move(readable), {}};
    }
}

// A command may run nested event loops (a plug waits for the receiver to settle): the
// connection is not read again meanwhile, so answers keep their order, and it is looked up
// afresh after each command.
void SimulatorControl::ReadConnection(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    found->second.Readable->setEnabled(false);
    // The result is acted on only after the loop, so commands that came just before a client hung
    // up are still carried out. With "plug\nsta" buffered, plug runs and "sta" waits for the rest.
    const LocalRead read = ReadAvailable(fd, found->second.Pending, kReadRoom);
    while (found != connections_.end()) {
        std::string& pending = found->second.Pending;
        const size_t end = pending.find('\n');
        if (end == std::string::npos) {
            break;
        }
        // Trimming also removes the carriage return of a client that ends lines with CR LF.
        const QString line =
            QString::fromUtf8(pending.data(), static_cast<qsizetype>(end)).trimmed();
        // The line is copied and erased before Execute runs, since pending may refer to a
        // connection that is gone afterwards.
        pending.erase(0, end + 1);
        const std::string answer = (Execute(line) + "\n").toStdString();
        found = connections_.find(fd);
        if (found != connections_.end()) {
            SendAll(fd, answer);
        }
    }
    if (found == connections_.end()) {
        return;
    }
    if (read == LocalRead::Ended || found->second.Pending.size() > kMaxLineLength) {
        DropConnection(fd);
    } else {
        found->second.Readable->setEnabled(true);
    }
}

// The notifier may be the one whose signal is being delivered: it goes once that is over.
void SimulatorControl::DropConnection(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    // Switched off first, because the notifier lives on until the event loop deletes it, while
    // erasing the entry gives up the socket.
    found->second.Readable->setEnabled(false);
    found->second.Readable.release()->deleteLater();
    connections_.erase(found);
}

// Missing words read as empty strings through value(), so words[1] is used only once a word is
// known to be there. A known verb with an unsupported option falls through to the final error, as
// does a blank line; surplus words are mostly ignored.
QString SimulatorControl::Execute(const QString& line) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == "plug") {
        backend_.Plug();
    } else if (verb == "unplug") {
        backend_.Unplug();
    } else if (verb == "notices" && (words.value(1) == "on" || words.value(1) == "off")) {
        backend_.SetWatching(words[1] == "on");
    } else if (verb == "deny-open" && (words.value(1) == "on" || words.value(1) == "off")) {
        backend_.SetDenyOpen(words[1] == "on");
    } else if (verb == "deny-open" && words.value(1) == "seat") {
        backend_.SetDenyOpen(true, NodeAccessRule::ActiveSeat);
    } else if (verb == "fail-read") {
        backend_.FailRead();
    } else if (verb == "charging") {
        backend_.SendBattery(kBatteryChargingValue);
    } else if (verb == "battery" || verb == "cpi") {
        const auto value = ByteArgument(words, 1);
        if (!value) {
            return "error: " + verb + " needs a value 0..255";
        }
        verb == "battery" ? backend_.SendBattery(*value) : backend_.SendActiveCpiLevel(*value);
    } else if (verb == "acks" && (words.value(1) == "on" || words.value(1) == "off")) {
        backend_.SetAckMode(words[1] == "on" ? EmulatedBackend::AckMode::All
                                             : EmulatedBackend::AckMode::None);
    } else if (verb == "acks" && words.value(1) == "wrong") {
        backend_.SetAckMode(EmulatedBackend::AckMode::Wrong);
    } else if (verb == "unplug-after") {
        bool ok = false;
        // Decimal only, unlike the byte arguments: "0x10" is refused here. Zero is accepted.
        const int count = words.value(1).toInt(&ok);
        if (!ok || count < 0) {
            return "error: unplug-after needs a number of commands";
        }
        backend_.SetUnplugAfterCommands(count);
    } else if (verb == "raw") {
        // The report is built completely before it is sent, so one bad word means nothing goes
        // out. "raw 5 0x10" sends the two bytes 5 and 16.
        QByteArray report;
        for (int i = 1; i < words.size(); ++i) {
            const auto value = ByteArgument(words, i);
            if (!value) {
                return "error: not a byte: " + words[i];
            }
            report.append(static_cast<char>(*value));
        }
        if (report.isEmpty()) {
            return "error: raw needs the report's bytes";
        }
        backend_.SendRawReport(report);
    } else if (verb == "acks" && words.value(1) == "only") {
        // Repeated bytes collapse in the set, and "acks only" with no bytes is accepted as an
        // empty set.
        QSet<uint8_t> only;
        for (int i = 2; i < words.size(); ++i) {
            const auto value = ByteArgument(words, i);
            if (!value) {
                return "error: not a command byte: " + words[i];
            }
            only.insert(*value);
        }
        backend_.SetAckMode(EmulatedBackend::AckMode::Only, only);
    } else if (verb == "latency") {
        bool ok = false;
        const int ms = words.value(1).toInt(&ok);
        if (!ok || ms < 0) {
            return "error: latency needs milliseconds";
        }
        backend_.SetLatencyMs(ms);
    } else if (verb == "state") {
        // StateJson writes no line breaks, which keeps this answer to the single line the protocol
        // allows.
        return QString::fromStdString(backend_.Mouse().StateJson());
    } else {
        return "error: unknown command (plug, unplug, unplug-after N, notices on|off, "
               "deny-open on|off|seat, fail-read, battery N, charging, cpi N, raw B..., "
               "acks on|off|wrong|only B..., latency MS, state)";
    }
    // Means the command was understood and passed on; no outcome from the backend is looked at.
    return "ok";
}

}  // namespace vantrel
