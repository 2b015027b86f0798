#pragma once

// A private message bus for one test, so nothing of the desktop's own is touched: each
// connection made through it stands for one program on the bus.

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantrel::test {

class PrivateBus {
public:
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead()) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        // A named connection outlives its bus otherwise, and the next test would get it back.
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // name tells the connections of one test apart; each name is one connection.
    QDBusConnection Connect(const QString& name) {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }
    bool Running() const { return !address_.isEmpty(); }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace vantrel::test
