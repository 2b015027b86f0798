#pragma once

// The system's sleep as logind announces it on the system bus (PrepareForSleep). Without that
// bus (a container, a system without logind) nothing is ever announced and nothing fails.

#include <QDBusConnection>
#include <QObject>

namespace vantrel {

class SleepWatcher : public QObject {
    Q_OBJECT

public:
    // The program passes the system bus; tests a private one with a logind of their own.
    explicit SleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

    // False when the bus was not there to listen on.
    bool Watching() const { return watching_; }

signals:
    // The system woke from sleep.
    void Resumed();

private slots:
    void HandlePrepareForSleep(bool sleeping);

private:
    bool watching_ = false;
};

}  // namespace vantrel
