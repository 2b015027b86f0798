/*
 * Checks when a ProfileRestorer sends the device profile again: after a reconnect or a wake from
 * sleep, if the setting asks for it, and not over edits nobody applied. A wake travels as a D-Bus
 * signal over the test's own bus to a SleepWatcher, whose Resumed signal calls the restorer, so
 * tests pump the event loop before they count. The causes form a table run by one parameterised
 * test; a separate test wakes the system in the middle of an apply.
 */
#include "session/ProfileRestorer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "desktop/FakeDesktopServices.h"
#include "desktop/SleepWatcher.h"
#include "device/DeviceProtocol.h"
#include "support/DeviceFixture.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

// Long enough for queued work and a bus round trip; a send, once started, is done in it.
constexpr int kSettleMs = 200;
constexpr int kOtherProfile = 3;

// The actions are public because the functions in the case table call them from outside the class.
class ProfileRestorerTest : public test::DeviceFixture {
public:
    // What logind says when the system wakes.
    void Wake() {
        QDBusMessage message = QDBusMessage::createSignal(
            "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
        // logind sends this signal with true before the system sleeps and with false once it has
        // woken.
        message << false;
        // A failure here leaves Wake but not the test that called it.
        ASSERT_TRUE(logind.send(message));
    }
    void Unplug() { backend.Unplug(); }
    void Plug() { backend.Plug(); }
    void Reconnect() {
        Unplug();
        Plug();
    }
    // An edit in the window that nobody applied.
    void Edit() { bank.Profiles[2].SetLightLevel(1); }
    bool Pending() const { return restorer.Pending(); }

protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        ASSERT_TRUE(watcher.Watching());
        QObject::connect(&watcher, &SleepWatcher::Resumed, &restorer,
                         &ProfileRestorer::HandleResume);
        // The watcher's match rule must be in place before logind speaks.
        test::Pump(kSettleMs / 2);
    }
    // The window shows another profile than the one on the mouse, with other CPI steps.
    void BrowseAnotherProfile() {
        bank.Profiles[kOtherProfile].SetCpi(0, CpiLevel{true, {}, 5});
        // Saved so that the changed CPI steps are not themselves unapplied edits, which would make
        // the restorer decline where a case expects a send.
        ASSERT_TRUE(store.SaveProfiles(kAllProfiles));
        store.SelectProfile(kOtherProfile);
    }

    // Members are built in this order and destroyed in reverse: the bus comes before its
    // connections, and the restorer before the spies that listen to it.
    test::OwnBus bus;
    QDBusConnection logind = bus.Connect("logind");
    SleepWatcher watcher{bus.Connect("program")};
    ProfileRestorer restorer{session};
    QSignalSpy restored{&restorer, &ProfileRestorer::Restored};
    QSignalSpy declined{&restorer, &ProfileRestorer::Declined};
};

struct Case {
    const char* What;
    bool Wanted;  // RestoreAfterReconnect
    std::function<void(ProfileRestorerTest&)> Happens;
    int Sends;
    int Declines;
};

// GoogleTest finds this by its name and argument type and prints the case's text in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.What;
}

class ProfileRestorerCases : public ProfileRestorerTest,
                             public ::testing::WithParamInterface<Case> {};

TEST_P(ProfileRestorerCases, SendsTheDeviceProfileOnlyWhenItShould) {
    const Case& c = GetParam();
    settings.RestoreAfterReconnect = c.Wanted;
    Connect();
    BrowseAnotherProfile();
    // Emptied after connecting, so that what remains is due to the case alone.
    written.clear();
    c.Happens(*this);
    test::Pump(kSettleMs);
    EXPECT_EQ(restored.count(), c.Sends);
    EXPECT_EQ(declined.count(), c.Declines);
    EXPECT_FALSE(restorer.Pending());
    // Built from the device profile while another one is shown. Comparing the whole list catches
    // the wrong profile, a missing command and a second send alike.
    const std::vector<DeviceCommand> expected =
        c.Sends == 0 ? std::vector<DeviceCommand>{}
                     : BuildProfileSequence(bank.Device(), settings.DpiIndicator);
    EXPECT_EQ(WrittenCommands(), expected) << "the profile on the mouse, not the one shown";
    if (c.Sends > 0) {
        EXPECT_TRUE(restored.at(0).at(0).toBool()) << "acknowledged";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ProfileRestorerCases,
    ::testing::Values(Case{"first arrival", true, [](auto&) {}, 0, 0},
                      Case{"reconnect, not wanted", false, [](auto& t) { t.Reconnect(); }, 0, 0},
                      Case{"reconnect", true, [](auto& t) { t.Reconnect(); }, 1, 0},
                      Case{"wake, not wanted", false, [](auto& t) { t.Wake(); }, 0, 0},
                      Case{"wake", true, [](auto& t) { t.Wake(); }, 1, 0},
                      Case{"wake while unplugged: once plugged in, and once only", true,
                           [](auto& t) {
                               t.Unplug();
                               t.Wake();
                               // Delivers the wake while the receiver is still out; without this
                               // it would be handled only after Plug.
                               test::Pump(kSettleMs);
                               EXPECT_TRUE(t.Pending()) << "waits for the receiver";
                               t.Plug();
                           },
                           1, 0},
                      Case{"wake with edits not applied", true,
                           [](auto& t) {
                               t.Edit();
                               t.Wake();
                           },
                           0, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ProfileRestorerTest, AWakeDuringAnApplyWaitsForItsEndAndSendsOnce) {
    settings.RestoreAfterReconnect = true;
    Connect();
    backend.SetLatencyMs(20);  // each acknowledgement is waited for in the event loop
    // Both timers fire inside ApplyProfile: its first acknowledgement takes 20 ms, and the event
    // loop runs meanwhile, so the wakes at 5 and 10 ms land in the middle.
    QTimer::singleShot(5, [this] { Wake(); });
    QTimer::singleShot(10, [this] { Wake(); });
    const ApplyResult applied = session.ApplyProfile(DeviceProfileUpdate::Keep);
    ASSERT_TRUE(applied.Complete);
    EXPECT_EQ(restored.count(), 0) << "not while the apply runs";
    EXPECT_TRUE(restorer.Pending());
    ASSERT_TRUE(test::WaitFor([this] { return restored.count() == 1; }));
    // Gives a second, unwanted send time to show itself.
    test::Pump(kSettleMs);
    EXPECT_EQ(restored.count(), 1) << "two wake-ups, one send";
    const auto sequence = BuildProfileSequence(bank.Device(), settings.DpiIndicator);
    // The list was not emptied after Connect, so this also requires that connecting alone sent
    // nothing.
    EXPECT_EQ(WrittenCommands().size(), 2 * sequence.size()) << "the apply's, then the restore's";
}

}  // namespace
}  // namespace vantrel
