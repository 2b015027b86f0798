#pragma once

// The emulated mouse's control socket: a user-only local socket taking one command per line
// (plug, unplug, unplug-after N, battery N, charging, cpi N, raw B..., acks on|off|wrong|only
// B..., latency MS, state and the other fault modes) and answering each with one line.

#include <QLocalServer>
#include <QString>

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
    void HandleNewConnection();

    EmulatedBackend& backend_;
    QLocalServer server_;
};

}  // namespace vantrel
