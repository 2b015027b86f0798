/*
 * Drives an X11FocusSource against a private X server and checks the windows it reports and the
 * status it gives. SetUp starts the server, most tests add a real window manager, and Watch then
 * creates the source and appends each FocusChanged to reports. Windows are made and activated
 * through x, while WaitForTitle runs the event loop until the newest report has the wanted title.
 * The last test needs no server: it checks the reasons given when there is no display to watch.
 */
#include "desktop/X11FocusSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <filesystem>
#include <vector>

#include "desktop/TestXServer.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

// Long enough for the source to have read a change it was going to report.
constexpr int kQuietMs = 300;

class X11FocusSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::TestXServer::Available()) {
            GTEST_SKIP() << "Xvfb or openbox is not installed (scripts/setup installs them)";
        }
        ASSERT_TRUE(x.Start()) << "Xvfb did not start";
    }

    // The source on the test's display, recording every report.
    void Watch() {
        source = std::make_unique<X11FocusSource>(QByteArray::fromStdString(x.Display()));
        // Connected before Start, so that a report made while the source is starting is recorded
        // too.
        QObject::connect(source.get(), &FocusSource::FocusChanged, source.get(),
                         [this](const FocusedWindow& window) { reports.push_back(window); });
        source->Start();
    }
    // Looks at the newest report alone, so it returns at once if that one already has the title. A
    // test that waits for the same title twice needs another window's report in between.
    bool WaitForTitle(const std::string& title) {
        return test::WaitFor([&] { return !reports.empty() && reports.back().Title == title; });
    }
    // FocusedWindow takes the class before the instance, the reverse of MakeWindow. Executable and
    // pid are those of the test process, so this fits windows that were made with getpid() as
    // their pid.
    static FocusedWindow Expected(const std::string& instance, const std::string& appClass,
                                  const std::string& title) {
        return {appClass, instance, title, Self(), static_cast<int64_t>(::getpid())};
    }
    static std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

    test::TestXServer x;
    std::unique_ptr<X11FocusSource> source;
    std::vector<FocusedWindow> reports;
};

TEST_F(X11FocusSourceTest, WindowsActivatedInTurnAreReportedWithClassTitleAndExecutable) {
    ASSERT_TRUE(x.StartWindowManager());
    Watch();
    EXPECT_TRUE(source->Status().Working);
    EXPECT_EQ(source->Status().Name, "x11");
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    const xcb_window_t first = x.MakeWindow("editor", "Editor", "Notes", pid);
    const xcb_window_t second = x.MakeWindow("shooter", "Shooter", "Level 3", pid);
    // The second round goes back to windows that were already reported once, which must be
    // reported again.
    for (int round = 0; round < 2; ++round) {
        x.Activate(first);
        ASSERT_TRUE(WaitForTitle("Notes")) << "round " << round;
        EXPECT_EQ(reports.back(), Expected("editor", "Editor", "Notes"));
        x.Activate(second);
        ASSERT_TRUE(WaitForTitle("Level 3")) << "round " << round;
        EXPECT_EQ(reports.back(), Expected("shooter", "Shooter", "Level 3"));
    }
    // WaitForTitle looks at the end of the list and can pass over reports in between, so repeats
    // are searched for in the whole list.
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_NE(reports[i], reports[i - 1]) << "the same window twice in a row, report " << i;
    }
}

TEST_F(X11FocusSourceTest, ATitleChangeOfTheActiveWindowIsReportedOnlyWhenItDiffers) {
    ASSERT_TRUE(x.StartWindowManager());
    Watch();
    const xcb_window_t window = x.MakeWindow("browser", "Browser", "Start page", 0);
    const xcb_window_t other = x.MakeWindow("term", "Term", "Shell", 0);
    x.Activate(window);
    ASSERT_TRUE(WaitForTitle("Start page"));
    x.SetTitle(window, "News");
    ASSERT_TRUE(WaitForTitle("News"));
    EXPECT_EQ(reports.back().AppId, "Browser");
    EXPECT_EQ(reports.back().Executable, "") << "no pid, no executable";
    // Taken once "News" has arrived. Setting the same title again and renaming the inactive window
    // must both leave the count as it is; the pump gives an unwanted report time to show up.
    const std::size_t count = reports.size();
    x.SetTitle(window, "News");
    x.SetTitle(other, "Another shell");  // not the active window
    test::Pump(kQuietMs);
    EXPECT_EQ(reports.size(), count);
}

TEST_F(X11FocusSourceTest, AClassSetJustAfterActivationIsWaitedFor) {
    ASSERT_TRUE(x.StartWindowManager());
    Watch();
    const xcb_window_t window = x.MakeWindow("", "", "Late", 0);
    x.Activate(window);
    // Fewer than the source's retries.
    test::Pump(2 * X11FocusSource::kClassRetryMs);
    x.SetClass(window, "late", "Late");
    ASSERT_TRUE(WaitForTitle("Late"));
    // Goes through the whole list because a report with the title but no class, followed by a
    // correct one, would not show in the last entry.
    for (const FocusedWindow& report : reports) {
        if (report.Title == "Late") {
            EXPECT_EQ(report.AppId, "Late") << "reported before the class was set";
        }
    }
}

TEST_F(X11FocusSourceTest, AWindowThatNeverGetsAClassIsReportedWithoutOne) {
    ASSERT_TRUE(x.StartWindowManager());
    Watch();
    const xcb_window_t window = x.MakeWindow("", "", "Classless", 0);
    x.Activate(window);
    ASSERT_TRUE(WaitForTitle("Classless"));
    EXPECT_EQ(reports.back().AppId, "");
}

// Window managers rarely activate a panel on request, and one that runs moves the focus on its
// own: the test plays the window manager and sets the active window itself.
TEST_F(X11FocusSourceTest, DesktopAndDockWindowsAreTheShell) {
    // Has to come before Watch: the status is expected to be working right after Start, with no
    // wait in between.
    x.ClaimActiveWindowSupport();
    Watch();
    ASSERT_TRUE(source->Status().Working);
    const xcb_window_t app = x.MakeWindow("app", "App", "App", 0);
    const xcb_window_t desktop =
        x.MakeWindow("desk", "Desk", "Desktop", 0, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_window_t dock =
        x.MakeWindow("panel", "Panel", "Panel", 0, "_NET_WM_WINDOW_TYPE_DOCK");
    const std::pair<xcb_window_t, const char*> cases[] = {{desktop, "Desktop"}, {dock, "Panel"}};
    for (const auto& [window, title] : cases) {
        // Going back to the application makes each shell window a fresh change of focus, and in
        // the second pass shows that the role returns to Application after a Shell window.
        x.SetActive(app);
        ASSERT_TRUE(WaitForTitle("App"));
        EXPECT_EQ(reports.back().Role, WindowRole::Application);
        x.SetActive(window);
        ASSERT_TRUE(WaitForTitle(title));
        EXPECT_EQ(reports.back().Role, WindowRole::Shell) << title;
    }
}

TEST_F(X11FocusSourceTest, WorksOnceAWindowManagerThatTellsTheActiveWindowStarts) {
    Watch();
    EXPECT_FALSE(source->Status().Working);
    EXPECT_EQ(source->Status().Missing,
              "the window manager does not say which window is active (_NET_ACTIVE_WINDOW)");
    // Created before the window manager starts, so that the status change is not missed. More than
    // one signal is accepted.
    QSignalSpy changed(source.get(), &FocusSource::StatusChanged);
    ASSERT_TRUE(x.StartWindowManager());
    ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
    EXPECT_EQ(source->Status().Missing, "");
    EXPECT_GE(changed.count(), 1);
    const xcb_window_t window = x.MakeWindow("late", "Late", "After the manager", 0);
    x.Activate(window);
    EXPECT_TRUE(WaitForTitle("After the manager"));
}

TEST_F(X11FocusSourceTest, AServerThatGoesAwayStopsTheSourceQuietly) {
    ASSERT_TRUE(x.StartWindowManager());
    Watch();
    ASSERT_TRUE(source->Status().Working);
    x.Kill();
    ASSERT_TRUE(test::WaitFor([&] { return !source->Status().Working; }));
    EXPECT_NE(source->Status().Missing.indexOf("closed the connection"), -1)
        << source->Status().Missing.toStdString();
}

TEST(X11FocusSourceWithoutDisplay, SaysWhyItCannotWatch) {
    struct Case {
        const char* Display;
        const char* Missing;
    };
    const Case cases[] = {
        {"", "there is no X display to watch (DISPLAY is not set)"},
        {":65000", "the X display :65000 cannot be opened"},
    };
    // The empty case expects the message about an unset DISPLAY, so the variable is removed for
    // the loop and put back for later tests in the same process.
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    for (const Case& c : cases) {
        X11FocusSource source{QByteArray(c.Display)};
        source.Start();
        EXPECT_FALSE(source.Status().Working) << c.Display;
        EXPECT_EQ(source.Status().Missing, c.Missing);
        EXPECT_EQ(source.Status().Name, "x11");
    }
    if (!saved.isEmpty()) {
        qputenv("DISPLAY", saved);
    }
}

}  // namespace
}  // namespace vantrel
