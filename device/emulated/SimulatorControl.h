#pragma once

// The emulated mouse's control socket: a user-only local socket taking one command per line
// (plug, unplug, battery N, charging, cpi N, acks on|off|only B..., latency MS, state) and
// answering each with one line.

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
    void OnNewConnection();

    EmulatedBackend& backend_;
    QLocalServer server_;
};

}  // namespace vantrel
