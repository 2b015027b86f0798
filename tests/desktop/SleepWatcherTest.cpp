/*
 * Runs a SleepWatcher against a private D-Bus daemon on which the test itself plays logind, and
 * counts the Resumed signals that come out. The fixture owns the bus and the connection holding
 * logind's service name; Announce sends through that connection while the watcher listens on
 * another. One test plays lists of signals to a single watcher, the other hands the watcher a bus
 * that cannot be reached.
 */
#include "desktop/SleepWatcher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "desktop/FakeDesktopServices.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr int kSettleMs = 100;

struct Announced {
    const char* Path;
    const char* Member;
    bool Sleeping;
};

class SleepWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    }
    void Announce(const Announced& signal) {
        QDBusMessage message = QDBusMessage::createSignal(signal.Path, kManager, signal.Member);
        message << signal.Sleeping;
        ASSERT_TRUE(logind.send(message));
    }
    test::OwnBus bus;
    QDBusConnection logind = bus.Connect("logind");
};

TEST_F(SleepWatcherTest, OnlyTheWakingAnnouncementOfLogindIsAResume) {
    struct Case {
        std::vector<Announced> Signals;
        int Resumes;
    };
    const Case cases[] = {
        {{{kLogindPath, "PrepareForSleep", true}}, 0},
        {{{kLogindPath, "PrepareForSleep", false}}, 1},
        {{{kLogindPath, "PrepareForSleep", true}, {kLogindPath, "PrepareForSleep", false}}, 1},
        {{{kLogindPath, "PrepareForShutdown", false}}, 0},
        {{{"/org/freedesktop/login1/session/self", "PrepareForSleep", false}}, 0},
    };
    SleepWatcher watcher(bus.Connect("program"));
    ASSERT_TRUE(watcher.Watching());
    // The match rule must be in place before logind speaks.
    test::Pump(kSettleMs);
    for (const Case& c : cases) {
        // A new spy starts each case at zero, but the watcher is kept, so a case also runs with
        // whatever state the earlier ones left in it.
        QSignalSpy resumed(&watcher, &SleepWatcher::Resumed);
        for (const Announced& signal : c.Signals) {
            Announce(signal);
        }
        // The wait ends as soon as the expected count is reached. The pause after it gives a
        // surplus resume time to arrive, and is the whole check for cases that expect none.
        if (c.Resumes > 0) {
            EXPECT_TRUE(test::WaitFor([&] { return resumed.count() == c.Resumes; }));
        }
        test::Pump(kSettleMs);
        EXPECT_EQ(resumed.count(), c.Resumes) << c.Signals.back().Member;
    }
}

TEST_F(SleepWatcherTest, WithoutTheSystemBusNothingIsWatchedAndNothingFails) {
    SleepWatcher watcher(QDBusConnection::connectToBus("unix:path=/nonexistent", "no-system-bus"));
    QSignalSpy resumed(&watcher, &SleepWatcher::Resumed);
    EXPECT_FALSE(watcher.Watching());
    Announce({kLogindPath, "PrepareForSleep", false});
    test::Pump(kSettleMs);
    EXPECT_EQ(resumed.count(), 0);
}

}  // namespace
}  // namespace vantrel
