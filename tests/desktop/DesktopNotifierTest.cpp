/*
 * Checks that a notification either reaches the desktop's service or is handed back to the caller.
 * Every test has a private bus; a fake service on it records the calls, and a signal spy records
 * what Undelivered gives back. Calls and replies pass through the event loop, so the tests wait
 * for a count to be reached before they look at the arguments.
 */
#include "desktop/DesktopNotifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <optional>
#include <vector>

#include "desktop/FakeDesktopServices.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"

namespace vantrel {
namespace {

using test::FakeNotifications;
using test::PrivateBus;

struct Shown {
    QString Title, Body;
    DesktopNotifier::Urgency Urgency;
};

class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running without a bus.
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
    }
    // Must come before Notify, since a spy sees only signals sent after it was made.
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
    // Empty until WatchFallback, because the spy needs the notifier that each test builds for
    // itself.
    std::optional<QSignalSpy> fallback;
};

TEST_F(DesktopNotifierTest, TheServiceGetsTitleBodyUrgencyAndReplacesItsLastNotification) {
    QDBusConnection service = bus.Connect("service");
    FakeNotifications fake;
    ASSERT_TRUE(fake.Serve(service));
    DesktopNotifier notifier(bus.Connect("program"));
    WatchFallback(notifier);

    notifier.Notify("Mouse battery low", "12 % left.", DesktopNotifier::Urgency::Normal);
    ASSERT_TRUE(test::WaitFor([&] { return fake.Calls.size() == 1; }));
    const QVariantList& first = fake.Calls[0];
    // The notification standard gives Notify eight arguments; the ones used here are the program's
    // name (0), the id to replace (1), title (3), body (4) and hints (6).
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0].toString(), "Vantrel");
    // An id of 0 means a new notification that replaces nothing.
    EXPECT_EQ(first[1].toUInt(), 0u);
    EXPECT_EQ(first[3].toString(), "Mouse battery low");
    EXPECT_EQ(first[4].toString(), "12 % left.");
    const QVariantMap hints = FakeNotifications::Hints(first);
    // In the standard 1 is normal urgency and 2 is critical.
    EXPECT_EQ(hints.value("urgency").toInt(), 1);
    EXPECT_EQ(hints.value("desktop-entry").toString(), "org.vantrel.Vantrel");

    // The reply's id must be in before the next call can replace the first bubble.
    test::Pump(50);
    notifier.Notify("Mouse battery almost empty", "4 % left.", DesktopNotifier::Urgency::Critical);
    ASSERT_TRUE(test::WaitFor([&] { return fake.Calls.size() == 2; }));
    EXPECT_EQ(fake.Calls[1][1].toUInt(), FakeNotifications::kId);
    EXPECT_EQ(FakeNotifications::Hints(fake.Calls[1]).value("urgency"), 2);
    EXPECT_EQ(fallback->count(), 0) << "the service showed it";
}

TEST_F(DesktopNotifierTest, WithoutAServiceTheFallbackShowsIt) {
    DesktopNotifier notifier(bus.Connect("program"));
    WatchFallback(notifier);
    notifier.Notify("Mouse battery low", "12 % left.", DesktopNotifier::Urgency::Normal);
    // Nobody owns the service's name on this bus, so the failure comes back as an answer and has
    // to be waited for.
    ASSERT_TRUE(test::WaitFor([&] { return fallback->count() == 1; }));
    EXPECT_EQ(ShownInstead().Title, "Mouse battery low");
    EXPECT_EQ(ShownInstead().Body, "12 % left.");
}

TEST_F(DesktopNotifierTest, WithoutABusTheFallbackShowsItAtOnce) {
    DesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent", "none"));
    WatchFallback(notifier);
    notifier.Notify("Mouse battery almost empty", "4 % left.", DesktopNotifier::Urgency::Critical);
    // No event loop runs in between, so the signal must be sent from within Notify itself.
    ASSERT_EQ(fallback->count(), 1);
    EXPECT_EQ(ShownInstead().Urgency, DesktopNotifier::Urgency::Critical);
}

}  // namespace
}  // namespace vantrel
