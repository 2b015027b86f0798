/*
 * Plays the GNOME Shell on a private bus and checks what GnomeFocusSource concludes from it. The
 * source learns the extension's state in three ways: from the answer to GetExtensionInfo after
 * Start, from the ExtensionStateChanged signal, and from a window report, which counts as proof
 * that the extension runs. Status then tells whether the source works and, if not, what the user
 * has to do.
 */
#include "desktop/GnomeFocusSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <filesystem>

#include "desktop/FakeDesktopServices.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

constexpr const char* kShellPath = "/org/gnome/Shell";
constexpr const char* kExtensions = "org.gnome.Shell.Extensions";
// Time for messages already sent to arrive. Used where there is nothing to wait for, such as a
// status that must stay as it is.
constexpr int kSettleMs = 100;

const QString kEnable =
    "enable the extension vantrel-focus@vantrel.org (gnome-extensions enable "
    "vantrel-focus@vantrel.org)";

// The error key is present only when a text is given, so of the table's rows only "failed" carries
// one.
QVariantMap State(double state, const QString& error = {}) {
    QVariantMap info{{"uuid", GnomeFocusSource::kExtensionUuid}, {"state", state}};
    if (!error.isEmpty()) {
        info.insert("error", error);
    }
    return info;
}

class GnomeFocusSourceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a bus.
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
    }
    test::OwnBus bus;
};

// What the Shell says of the extension, and what the status then tells.
struct InfoCase {
    const char* Name;
    std::optional<QVariantMap> Info;  // nothing: no Shell on the bus
    bool Working;
    QString Missing;
};

// An absent Shell and a disabled extension lead to the same advice; an empty answer means that the
// extension is not installed.
TEST_F(GnomeFocusSourceTest, TellsWhatTheUserMustDoFromWhatTheShellSays) {
    const InfoCase cases[] = {
        {"no shell", std::nullopt, false, kEnable},
        {"not installed", QVariantMap{}, false,
         "install the GNOME Shell extension vantrel-focus@vantrel.org (it comes with the program; "
         "log out and back in after installing it), then enable it (gnome-extensions enable "
         "vantrel-focus@vantrel.org)"},
        {"disabled", State(2), false, kEnable},
        {"enabled", State(1), true, ""},
        {"failed", State(3, "SyntaxError"), false,
         "the GNOME Shell extension vantrel-focus@vantrel.org does not run on this GNOME Shell: "
         "SyntaxError"},
    };
    int round = 0;
    for (const InfoCase& c : cases) {
        // The number keeps the connections of the rounds apart: the first round uses shell-1 and
        // shell-1-program, the second shell-2 and shell-2-program.
        const QString name = QString("shell-%1").arg(++round);
        test::FakeMethod shell("GetExtensionInfo", {c.Info.value_or(QVariantMap{})});
        QDBusConnection connection = bus.Connect(name);
        if (c.Info) {
            ASSERT_TRUE(shell.Serve(connection, "org.gnome.Shell", kShellPath));
        }
        GnomeFocusSource source(bus.Connect(name + "-program"));
        EXPECT_EQ(source.Status().Missing, kEnable) << "before the Shell answers";
        source.Start();
        if (c.Info) {
            ASSERT_TRUE(test::WaitFor([&] { return shell.Calls.size() == 1; })) << c.Name;
            EXPECT_EQ(shell.Calls[0], QVariantList{GnomeFocusSource::kExtensionUuid});
        }
        // The call has reached the fake by now, but its reply still has to travel back before the
        // status can change.
        test::Pump(kSettleMs);
        EXPECT_EQ(source.Status().Working, c.Working) << c.Name;
        EXPECT_EQ(source.Status().Missing, c.Missing) << c.Name;
        EXPECT_EQ(source.Status().Name, "gnome-shell");
        // The next round serves the same name from another connection, so the name must be free
        // again, and the object must go before the fake behind it is destroyed.
        connection.unregisterService("org.gnome.Shell");
        connection.unregisterObject(kShellPath);
    }
}

TEST_F(GnomeFocusSourceTest, FollowsTheExtensionsStateChangesForItsOwnUuidOnly) {
    test::FakeMethod shell("GetExtensionInfo", {State(2)});
    QDBusConnection connection = bus.Connect("shell");
    ASSERT_TRUE(shell.Serve(connection, "org.gnome.Shell", kShellPath));
    GnomeFocusSource source(bus.Connect("program"));
    source.Start();
    ASSERT_TRUE(test::WaitFor([&] { return shell.Calls.size() == 1; }));
    test::Pump(kSettleMs);
    // A failed ASSERT in here leaves only the lambda; the test itself goes on.
    auto announce = [&](const QString& uuid, double state) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kShellPath, kExtensions, "ExtensionStateChanged");
        signal << uuid << State(state);
        ASSERT_TRUE(connection.send(signal));
    };
    // State 1 would mean "enabled" if the uuid were ignored, so a source that took any extension's
    // signal would turn to working here.
    announce("other@example.org", 1);
    test::Pump(kSettleMs);
    EXPECT_FALSE(source.Status().Working);
    announce(GnomeFocusSource::kExtensionUuid, 1);
    EXPECT_TRUE(test::WaitFor([&] { return source.Status().Working; }));
}

TEST_F(GnomeFocusSourceTest, AReportProvesTheExtensionRunsAndCarriesTheExecutable) {
    test::FakeMethod shell("GetExtensionInfo", {State(2)});
    QDBusConnection connection = bus.Connect("shell");
    ASSERT_TRUE(shell.Serve(connection, "org.gnome.Shell", kShellPath));
    // Not started yet: the reports below have to work without any answer from the Shell.
    GnomeFocusSource source(bus.Connect("program"));
    QSignalSpy statusChanged(&source, &FocusSource::StatusChanged);
    std::vector<FocusedWindow> reports;
    QObject::connect(&source, &FocusSource::FocusChanged,
                     [&](const FocusedWindow& window) { reports.push_back(window); });
    // The test's own pid, so that the expected executable can be read from /proc/self/exe.
    source.Report({"Editor", "editor", "notes.txt", "", ::getpid()});
    source.Report({"Gone", "gone", "", "", 0});
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].Executable, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(reports[0].AppId, "Editor");
    EXPECT_EQ(reports[1].Executable, "") << "no pid, no executable";
    EXPECT_TRUE(source.Status().Working);
    // Two reports, one change: the first turns the status to working, the second finds it so
    // already.
    EXPECT_EQ(statusChanged.count(), 1);
    // The Shell's older word does not take it back.
    source.Start();
    // The fake still answers state 2, disabled, which would undo the status if it outranked the
    // report.
    ASSERT_TRUE(test::WaitFor([&] { return shell.Calls.size() == 1; }));
    test::Pump(kSettleMs);
    EXPECT_TRUE(source.Status().Working);
    EXPECT_EQ(source.Status().Missing, "");
}

}  // namespace
}  // namespace vantrel
