#include "desktop/DesktopNotifier.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <optional>
#include <vector>

#include "support/EventLoop.h"

namespace vantrel {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// A private message bus for one test, so nothing of the desktop's own is touched.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead()) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    QDBusConnection Connect(const QString& name) {
        return QDBusConnection::connectToBus(address_, name);
    }
    bool Running() const { return !address_.isEmpty(); }

private:
    QProcess daemon_;
    QString address_;
};

// The notification service as far as this program uses it: records each call and answers
// with an id of its own.
class FakeNotifications : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Notify") {
            return false;
        }
        Calls.push_back(message.arguments());
        connection.send(message.createReply(QVariant::fromValue(kId)));
        return true;
    }
    static constexpr uint kId = 42;
    std::vector<QVariantList> Calls;
};

struct Shown {
    QString Title, Body;
    DesktopNotifier::Urgency Urgency;
};

class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
    }
    void WatchFallback(DesktopNotifier& notifier) {
        fallback.emplace(&notifier, &DesktopNotifier::Undelivered);
    }
    // What the notifier left for its caller to show, the first time.
    Shown ShownInstead() const {
        const QList<QVariant>& arguments = fallback->at(0);
        return {arguments[0].toString(), arguments[1].toString(),
                arguments[2].value<DesktopNotifier::Urgency>()};
    }
    PrivateBus bus;
    std::optional<QSignalSpy> fallback;
};

TEST_F(DesktopNotifierTest, TheServiceGetsTitleBodyUrgencyAndReplacesItsLastNotification) {
    QDBusConnection service = bus.Connect("service");
    FakeNotifications fake;
    ASSERT_TRUE(service.registerVirtualObject(kPath, &fake));
    ASSERT_TRUE(service.registerService(kService));
    DesktopNotifier notifier(bus.Connect("program"));
    WatchFallback(notifier);

    notifier.Notify("Mouse battery low", "12 % left.", DesktopNotifier::Urgency::Normal);
    ASSERT_TRUE(test::WaitFor([&] { return fake.Calls.size() == 1; }));
    const QVariantList& first = fake.Calls[0];
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0].toString(), "Vantrel");
    EXPECT_EQ(first[1].toUInt(), 0u);
    EXPECT_EQ(first[3].toString(), "Mouse battery low");
    EXPECT_EQ(first[4].toString(), "12 % left.");
    const auto hints = qdbus_cast<QVariantMap>(first[6].value<QDBusArgument>());
    EXPECT_EQ(hints.value("urgency").toInt(), 1);
    EXPECT_EQ(hints.value("desktop-entry").toString(), "org.vantrel.Vantrel");

    // The reply's id must be in before the next call can replace the first bubble.
    test::Pump(50);
    notifier.Notify("Mouse battery almost empty", "4 % left.", DesktopNotifier::Urgency::Critical);
    ASSERT_TRUE(test::WaitFor([&] { return fake.Calls.size() == 2; }));
    EXPECT_EQ(fake.Calls[1][1].toUInt(), FakeNotifications::kId);
    EXPECT_EQ(qdbus_cast<QVariantMap>(fake.Calls[1][6].value<QDBusArgument>()).value("urgency"), 2);
    EXPECT_EQ(fallback->count(), 0) << "the service showed it";
}

TEST_F(DesktopNotifierTest, WithoutAServiceTheFallbackShowsIt) {
    DesktopNotifier notifier(bus.Connect("program"));
    WatchFallback(notifier);
    notifier.Notify("Mouse battery low", "12 % left.", DesktopNotifier::Urgency::Normal);
    ASSERT_TRUE(test::WaitFor([&] { return fallback->count() == 1; }));
    EXPECT_EQ(ShownInstead().Title, "Mouse battery low");
    EXPECT_EQ(ShownInstead().Body, "12 % left.");
}

TEST_F(DesktopNotifierTest, WithoutABusTheFallbackShowsItAtOnce) {
    DesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent", "none"));
    WatchFallback(notifier);
    notifier.Notify("Mouse battery almost empty", "4 % left.", DesktopNotifier::Urgency::Critical);
    ASSERT_EQ(fallback->count(), 1);
    EXPECT_EQ(ShownInstead().Urgency, DesktopNotifier::Urgency::Critical);
}

}  // namespace
}  // namespace vantrel
