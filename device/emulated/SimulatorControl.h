#pragma once

// The emulated mouse's control socket: a user-only local socket taking one command per line
// (plug, unplug, unplug-after N, battery N, charging, cpi N, raw B..., acks on|off|wrong|only
// B..., latency MS, state and the other fault modes) and answering each with one line.

#include <QSocketNotifier>
#include <QString>
#include <map>
#include <memory>

#include "core/common/LocalSocket.h"
#include "device/emulated/EmulatedBackend.h"

namespace vantrel {

class SimulatorControl : public QObject {
    Q_OBJECT

public:
    SimulatorControl(EmulatedBackend& backend, QObject* parent = nullptr);

    bool Listen(const QString& socketPath, QString* error = nullptr);
    // Carries out one command line and returns the answer (without newline).
    QString Execute(const QString& line);

private:
    // A client and the part of its next command that has come so far.
    struct Connection {
        FileDescriptor Socket;
        std::unique_ptr<QSocketNotifier> Readable;
        std::string Pending;
    };

    void HandleNewConnection();
    void ReadConnection(int fd);
    void DropConnection(int fd);

    EmulatedBackend& backend_;
    LocalListener listener_;
    std::unique_ptr<QSocketNotifier> listening_;
    std::map<int, Connection> connections_;
};

}  // namespace vantrel
