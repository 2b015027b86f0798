#include "device/emulated/SimulatorControl.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalSocket>

namespace vantrel {

namespace {

constexpr int kMaxLineLength = 1024;

// Only this user's processes may drive the mouse.
bool PeerIsSameUser(QLocalSocket* socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket->socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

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
    : QObject(parent), backend_(backend) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SimulatorControl::HandleNewConnection);
}

bool SimulatorControl::Listen(const QString& socketPath, QString* error) {
    QLocalServer::removeServer(socketPath);
    if (!server_.listen(socketPath)) {
        if (error != nullptr) {
            *error = server_.errorString();
        }
        return false;
    }
    return true;
}

void SimulatorControl::HandleNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket)) {
            socket->disconnectFromServer();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine(kMaxLineLength)).trimmed();
                socket->write((Execute(line) + "\n").toUtf8());
            }
            if (socket->bytesAvailable() > kMaxLineLength) {
                socket->disconnectFromServer();
            }
        });
    }
}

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
        const int count = words.value(1).toInt(&ok);
        if (!ok || count < 0) {
            return "error: unplug-after needs a number of commands";
        }
        backend_.SetUnplugAfterCommands(count);
    } else if (verb == "raw") {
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
        return QString::fromStdString(backend_.Mouse().StateJson());
    } else {
        return "error: unknown command (plug, unplug, unplug-after N, notices on|off, "
               "deny-open on|off|seat, fail-read, battery N, charging, cpi N, raw B..., "
               "acks on|off|wrong|only B..., latency MS, state)";
    }
    return "ok";
}

}  // namespace vantrel
