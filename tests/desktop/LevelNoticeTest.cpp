/*
 * Checks how a change of CPI level is shown to the user, with fake desktop services on a private
 * bus. ShowLevel turns a profile's level into a text and a bar share, and Show delivers these: to
 * the KDE shell's on-screen display while that is on the bus, otherwise as a desktop notification.
 * Notifications reuse the id of the first one, and levels that arrive while a reply is pending are
 * merged into the latest.
 */
#include "desktop/LevelNotice.h"

#include <gtest/gtest.h>

#include "core/i18n/LanguageTable.h"
#include "core/profile/DefaultProfiles.h"
#include "desktop/FakeDesktopServices.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

using test::FakeNotifications;
using test::FakeOsd;

class LevelNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        // The tests compare whole texts, so the language must not depend on the machine.
        SelectLanguageList(static_cast<int>(UiLanguage::English), "");
    }
    test::OwnBus bus;
    // Notifications and the KDE shell sit on separate connections, so one can leave the bus while
    // the other stays. Both are made from the bus and must be declared after it.
    QDBusConnection desktop = bus.Connect("desktop");
    QDBusConnection shell = bus.Connect("shell");
    FakeNotifications notifications;
    FakeOsd osd;
};

TEST_F(LevelNoticeTest, TheTextNamesTheLevelFromOneAndItsCpiAndTheBarItsShare) {
    struct Case {
        int Level;
        uint8_t Step;
        const char* Text;
        // The CPI as a percentage of 10000: 7200 CPI gives 72.
        int Share;
    };
    const Case cases[] = {
        {0, 0, "CPI level 1: 1000 CPI", 10},
        {2, 2, "CPI level 3: 3000 CPI", 30},
        {4, 4, "CPI level 5: 7200 CPI", 72},
        {5, 5, "CPI level 6: 10000 CPI", 100},
    };
    ASSERT_TRUE(notifications.Serve(desktop));
    LevelNotice notice(bus.Connect("program"));
    for (const Case& c : cases) {
        MouseProfile profile = DefaultProfile(0);
        profile.SetCpi(c.Level, CpiLevel{true, {}, c.Step});
        // The calls pile up over the rows, so each row waits for exactly one more than before and
        // then looks at the last.
        const std::size_t before = notifications.Calls.size();
        notice.ShowLevel(profile, c.Level);
        ASSERT_TRUE(test::WaitFor([&] { return notifications.Calls.size() == before + 1; }))
            << c.Text;
        const QVariantList& call = notifications.Calls.back();
        // Positions follow the Notify call of the desktop notification standard: 1 is the id to
        // replace, 3 the summary, 7 the timeout.
        EXPECT_EQ(call[3].toString(), c.Text);
        EXPECT_EQ(FakeNotifications::Hints(call).value("value").toInt(), c.Share) << c.Text;
    }
}

TEST_F(LevelNoticeTest, OneShortTransientNotificationIsUpdatedInPlace) {
    ASSERT_TRUE(notifications.Serve(desktop));
    LevelNotice notice(bus.Connect("program"));
    notice.Show("CPI level 2: 2000 CPI", 20);
    ASSERT_TRUE(test::WaitFor([&] { return notifications.Calls.size() == 1; }));
    const QVariantList& first = notifications.Calls[0];
    // Id 0 asks for a new notification, as there is none to replace yet.
    EXPECT_EQ(first[1].toUInt(), 0u);
    EXPECT_EQ(first[7].toInt(), LevelNotice::kTimeoutMs);
    const QVariantMap hints = FakeNotifications::Hints(first);
    EXPECT_EQ(hints.value("value").toInt(), 20);
    EXPECT_TRUE(hints.value("transient").toBool());
    EXPECT_FALSE(hints.value("x-canonical-private-synchronous").toString().isEmpty());
    EXPECT_EQ(hints.value("category").toString(), "device");

    // The first reply's id must be in; then three levels come before the next reply is: the
    // first goes out at once, the last of the other two once its reply is in.
    test::Pump(50);
    notice.Show("CPI level 3: 3000 CPI", 30);
    notice.Show("CPI level 4: 4000 CPI", 40);
    notice.Show("CPI level 5: 7200 CPI", 72);
    ASSERT_TRUE(test::WaitFor([&] { return notifications.Calls.size() == 3; }));
    // Gives a surplus fourth call time to arrive; WaitFor alone stops as soon as it sees three.
    test::Pump(100);
    ASSERT_EQ(notifications.Calls.size(), 3u) << "one call for the levels that came meanwhile";
    // The id from the first reply is used for both updates, so the user sees one notification
    // change instead of a stack of them. The 40 of the middle level is never sent.
    EXPECT_EQ(notifications.Calls[1][1].toUInt(), FakeNotifications::kId);
    EXPECT_EQ(notifications.Calls[2][1].toUInt(), FakeNotifications::kId);
    EXPECT_EQ(notifications.Calls[2][3].toString(), "CPI level 5: 7200 CPI");
}

TEST_F(LevelNoticeTest, TheKdeShellsOnScreenDisplayShowsItInsteadWhileItIsThere) {
    ASSERT_TRUE(notifications.Serve(desktop));
    ASSERT_TRUE(osd.Serve(shell));
    LevelNotice notice(bus.Connect("program"));
    notice.Show("CPI level 2: 2000 CPI", 20);
    ASSERT_TRUE(test::WaitFor([&] { return osd.Calls.size() == 1; }));
    EXPECT_FALSE(osd.Calls[0][0].toString().isEmpty()) << "an icon";
    EXPECT_EQ(osd.Calls[0][1].toString(), "CPI level 2: 2000 CPI");

    // The shell leaves (a session without it, a crash): notifications take over.
    ASSERT_TRUE(shell.unregisterService("org.kde.plasmashell"));
    // No pause after the shell left: the notice must get through even if the program has not yet
    // heard that the name is gone.
    notice.Show("CPI level 3: 3000 CPI", 30);
    ASSERT_TRUE(test::WaitFor([&] { return notifications.Calls.size() == 1; }));
    EXPECT_EQ(notifications.Calls[0][3].toString(), "CPI level 3: 3000 CPI");

    // and it comes back.
    ASSERT_TRUE(shell.registerService("org.kde.plasmashell"));
    // Lets the news of the shell's return arrive before the next level is shown.
    test::Pump(100);
    notice.Show("CPI level 4: 4000 CPI", 40);
    ASSERT_TRUE(test::WaitFor([&] { return osd.Calls.size() == 2; }));
    // A notification sent in addition to the display would turn up in this time.
    test::Pump(100);
    EXPECT_EQ(notifications.Calls.size(), 1u);
}

}  // namespace
}  // namespace vantrel
