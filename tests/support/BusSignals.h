#pragma once

// Records one signal as a client of the bus receives it, arguments and all.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

namespace vantrel::test {

class BusSignals : public QObject {
    Q_OBJECT

public:
    // Any sender; true when the bus took the match.
    bool Watch(QDBusConnection bus, const QString& path, const QString& interface,
               const QString& name);

    const QList<QDBusMessage>& Received() const { return received_; }
    int Count() const { return static_cast<int>(received_.size()); }
    void Clear() { received_.clear(); }

private slots:
    void Record(const QDBusMessage& message) { received_.append(message); }

private:
    QList<QDBusMessage> received_;
};

}  // namespace vantrel::test
