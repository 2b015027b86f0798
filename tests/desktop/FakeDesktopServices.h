#pragma once

// The desktop's services as far as this program uses them, each recording the calls it gets.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "support/PrivateBus.h"

namespace vantrel::test {

// A private bus whose named connections end with it, so the next test's connection of the same
// name is a new one on its own bus.
class OwnBus {
public:
    ~OwnBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
    }
    QDBusConnection Connect(const QString& name) {
        names_.append(name);
        return bus_.Connect(name);
    }
    bool Running() const { return bus_.Running(); }

private:
    PrivateBus bus_;
    QStringList names_;
};

// A service object that takes one method, records its arguments and answers with reply.
class FakeMethod : public QDBusVirtualObject {
public:
    FakeMethod(QString method, QVariantList reply)
        : method_(std::move(method)), reply_(std::move(reply)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != method_) {
            return false;
        }
        Calls.push_back(message.arguments());
        connection.send(message.createReply(reply_));
        return true;
    }
    // Registers the object and takes the service's name on connection.
    bool Serve(QDBusConnection& connection, const QString& service, const QString& path) {
        return connection.registerVirtualObject(path, this) && connection.registerService(service);
    }
    std::vector<QVariantList> Calls;

private:
    QString method_;
    QVariantList reply_;
};

// The freedesktop notification service: answers each Notify with kId.
class FakeNotifications : public FakeMethod {
public:
    static constexpr uint kId = 42;
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    FakeNotifications() : FakeMethod("Notify", {QVariant::fromValue(kId)}) {}
    bool Serve(QDBusConnection& connection) {
        return FakeMethod::Serve(connection, kService, kPath);
    }
    static QVariantMap Hints(const QVariantList& call) {
        return qdbus_cast<QVariantMap>(call.at(6).value<QDBusArgument>());
    }
};

// The KDE shell's on-screen display.
class FakeOsd : public FakeMethod {
public:
    FakeOsd() : FakeMethod("showText", {}) {}
    bool Serve(QDBusConnection& connection) {
        return FakeMethod::Serve(connection, "org.kde.plasmashell", "/org/kde/osdService");
    }
};

}  // namespace vantrel::test
