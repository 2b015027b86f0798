#pragma once

// The program's bus service on a private message bus, over a session on the emulated mouse, and
// a client connection of the test's own that calls it as another program would.

#include <QDBusPendingCall>
#include <QDBusVariant>
#include <memory>

#include "service/BusService.h"
#include "support/BusSignals.h"
#include "support/DeviceFixture.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"

namespace vantrel::test {

inline constexpr const char* kDeviceInterface = "org.vantrel.Vantrel1.Device";
inline constexpr const char* kProfileInterface = "org.vantrel.Vantrel1.Profile";
inline constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
// An apply with its settle waits takes well under this.
inline constexpr int kCallWaitMs = 15000;

// The window, as far as the service reaches it.
class FakeServiceHost : public ServiceHost {
public:
    int Shown = 0;
    void ShowWindow() override { ++Shown; }
};

class ServiceFixture : public DeviceFixture {
protected:
    PrivateBus bus;
    FakeServiceHost host;
    std::unique_ptr<BusService> service;
    std::unique_ptr<QDBusConnection> client;

    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        client = std::make_unique<QDBusConnection>(bus.Connect(kClientName));
        Arrange();
        service = std::make_unique<BusService>(session, host, bus.Connect(kServiceConnection));
        QSignalSpy acquired(service.get(), &BusService::NameAcquired);
        ASSERT_TRUE(service->Start());
        ASSERT_TRUE(WaitFor([&] { return acquired.count() == 1; }));
    }

    // What the test puts in place before the service first reads it.
    virtual void Arrange() {}

    void TearDown() override {
        service.reset();
        client.reset();
        QDBusConnection::disconnectFromBus(kClientName);
        QDBusConnection::disconnectFromBus(kServiceConnection);
    }

    // Sends a call without waiting; the answer comes through the event loop.
    QDBusPendingCall Send(const QString& path, const QString& interface, const QString& member,
                          const QVariantList& arguments = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(BusService::kServiceName, path, interface, member);
        call.setArguments(arguments);
        return client->asyncCall(call, kCallWaitMs);
    }
    static QDBusMessage Answer(QDBusPendingCall pending) {
        WaitFor([&] { return pending.isFinished(); }, kCallWaitMs);
        return pending.reply();
    }
    // A method of the device object, answered.
    QDBusMessage Call(const QString& member, const QVariantList& arguments = {}) {
        return Answer(Send(BusService::kDevicePath, kDeviceInterface, member, arguments));
    }
    // The error's name, or empty when the call succeeded.
    static QString ErrorOf(const QDBusMessage& answer) {
        return answer.type() == QDBusMessage::ErrorMessage ? answer.errorName() : QString();
    }

    static QString ProfilePath(int number) { return QString(BusService::kProfilePath).arg(number); }
    QVariant Get(const QString& path, const QString& interface, const QString& property) {
        const QDBusMessage answer =
            Answer(Send(path, kPropertiesInterface, "Get", {interface, property}));
        return answer.arguments().value(0).value<QDBusVariant>().variant();
    }
    QVariant DeviceProperty(const QString& property) {
        return Get(BusService::kDevicePath, kDeviceInterface, property);
    }

    // Signals the client receives from now on.
    std::unique_ptr<BusSignals> Watch(const QString& path, const QString& interface,
                                      const QString& name) {
        auto watcher = std::make_unique<BusSignals>();
        EXPECT_TRUE(watcher->Watch(*client, path, interface, name));
        // A round trip through the bus daemon: the match is in place before anything is sent.
        Answer(client->asyncCall(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId")));
        return watcher;
    }

private:
    static constexpr const char* kClientName = "vantrel-test-client";
    static constexpr const char* kServiceConnection = "vantrel-test-service";
};

}  // namespace vantrel::test
