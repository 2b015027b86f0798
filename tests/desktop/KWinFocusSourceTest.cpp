/*
 * Checks how KWinFocusSource gets its script into KWin and keeps it there, against a fake KWin on
 * a private bus. Once started, the source asks whether the script is loaded, unloads an old copy,
 * loads the file and runs it, and only then reports itself as working. It follows KWin as it
 * leaves and comes back, and takes the script out again when it is destroyed. The fake records
 * each call as text, so the tests compare whole sequences.
 */
#include "desktop/KWinFocusSource.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <fstream>

#include "desktop/FakeDesktopServices.h"
#include "desktop/FakeKWin.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using test::FakeKWin;

class KWinFocusSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        const std::filesystem::path script = KWinFocusSource::ScriptIn(data.Path());
        std::filesystem::create_directories(script.parent_path());
        // The content does not matter to the fake, but the file must exist: without it the source
        // reports the script as not installed.
        std::ofstream(script) << "// the script\n";
        scriptPath = QString::fromStdString(script.string());
    }

    // The caller owns the source, and destroying it unloads the script, so the pointer has to be
    // kept for as long as the script should run.
    std::unique_ptr<KWinFocusSource> Started() {
        auto source = std::make_unique<KWinFocusSource>(bus.Connect("program"), scriptPath);
        source->Start();
        return source;
    }
    // The full call sequence for a KWin that has no old copy of the script; only the last step
    // differs between KWin versions.
    QStringList LoadedAndRun(const QString& runAt) const {
        return {"isScriptLoaded vantrel-focus", "loadScript " + scriptPath + " vantrel-focus",
                runAt};
    }

    test::TempDir data;
    QString scriptPath;
    test::OwnBus bus;
};

TEST_F(KWinFocusSourceTest, TheScriptIsFoundInTheDataFolder) {
    EXPECT_EQ(KWinFocusSource::ScriptIn("/usr/share/vantrel"),
              "/usr/share/vantrel/kwin/vantrel-focus/contents/code/main.js");
}

// The load gives an id, and the place to run the script depends on the version: an object under
// /Scripting, an object named by the id alone, or no object at all, where only the general start
// call helps.
TEST_F(KWinFocusSourceTest, LoadsAndRunsTheScriptWhereEachKWinVersionRunsIt) {
    struct Case {
        FakeKWin::Runs Runs;
        const char* Connection;
        QStringList Tail;  // the calls after the load that end in a running script
    };
    const QString id = QString::number(FakeKWin::kFirstId);
    const Case cases[] = {
        {FakeKWin::Runs::OnScriptObject, "kwin6", {"run /Scripting/Script" + id}},
        {FakeKWin::Runs::OnIdObject, "kwin5", {"run /" + id}},
        {FakeKWin::Runs::OnlyByStart, "kwin-start", {"start"}},
    };
    for (const Case& c : cases) {
        FakeKWin kwin(c.Runs);
        QDBusConnection connection = bus.Connect(c.Connection);
        ASSERT_TRUE(kwin.Serve(connection));
        auto source = Started();
        // Attached after Start, so the signal has to come from the event loop that WaitFor runs;
        // one sent from within Start would be missed.
        QSignalSpy running(source.get(), &KWinFocusSource::ScriptRunning);
        ASSERT_TRUE(test::WaitFor([&] { return running.count() == 1; })) << c.Connection;
        // The lists must be equal, so a second load or a further run on record would fail the row.
        EXPECT_EQ(kwin.Calls, LoadedAndRun(c.Tail.at(0))) << c.Connection;
        EXPECT_TRUE(source->Status().Working);
        EXPECT_EQ(source->Status().Name, "kwin");
        EXPECT_EQ(source->Status().Missing, "");
        // The source goes while its KWin is still on the bus. The name is freed after that,
        // because the next round's fake claims it from another connection.
        source.reset();
        connection.unregisterService("org.kde.KWin");
    }
}

TEST_F(KWinFocusSourceTest, AScriptLeftFromAnEarlierRunIsUnloadedFirst) {
    FakeKWin kwin;
    // As if a program that ended without cleaning up had left its script behind.
    kwin.Loaded.insert("vantrel-focus");
    QDBusConnection connection = bus.Connect("kwin");
    ASSERT_TRUE(kwin.Serve(connection));
    auto source = Started();
    ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
    // Without the unload, KWin would be asked to load a name it already holds. The run that
    // follows is left to the test of the versions.
    EXPECT_EQ(kwin.Calls.mid(0, 3),
              (QStringList{"isScriptLoaded vantrel-focus", "unloadScript vantrel-focus",
                           "loadScript " + scriptPath + " vantrel-focus"}));
}

TEST_F(KWinFocusSourceTest, ARestartedKWinGetsTheScriptAgain) {
    // Started once, before any KWin is there; the same source has to serve both KWins below.
    auto source = Started();
    {
        FakeKWin first;
        QDBusConnection connection = bus.Connect("kwin-first");
        ASSERT_TRUE(first.Serve(connection));
        ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
    }
    // KWin ends: its connection closes.
    QDBusConnection::disconnectFromBus("kwin-first");
    ASSERT_TRUE(test::WaitFor([&] { return !source->Status().Working; }));
    EXPECT_EQ(source->Status().Missing, "KWin is not running on this session");

    FakeKWin second;
    QDBusConnection secondConnection = bus.Connect("kwin-second");
    ASSERT_TRUE(second.Serve(secondConnection));
    ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
    // The new KWin knows nothing of the earlier load, so the whole sequence is expected again,
    // from the question to the run, and not the run alone.
    EXPECT_EQ(second.Calls, LoadedAndRun("run /Scripting/Script3"));
}

TEST_F(KWinFocusSourceTest, AKWinThatComesLaterGetsTheScript) {
    auto source = Started();
    // Waiting for this text makes sure that the source has looked and found no KWin; otherwise the
    // fake could already be there at the first look.
    ASSERT_TRUE(test::WaitFor(
        [&] { return source->Status().Missing == "KWin is not running on this session"; }));
    FakeKWin kwin;
    QDBusConnection connection = bus.Connect("kwin");
    ASSERT_TRUE(kwin.Serve(connection));
    ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
}

TEST_F(KWinFocusSourceTest, SaysWhyTheScriptDoesNotRun) {
    FakeKWin kwin;
    kwin.RefuseLoad = true;
    QDBusConnection connection = bus.Connect("kwin");
    ASSERT_TRUE(kwin.Serve(connection));
    auto refused = Started();
    // The text contains "yet" for as long as KWin's answer is open, so its absence marks the final
    // verdict.
    ASSERT_TRUE(test::WaitFor([&] { return !refused->Status().Missing.contains("yet"); }));
    EXPECT_FALSE(refused->Status().Working);
    EXPECT_EQ(refused->Status().Missing,
              "KWin did not load the script " + scriptPath + ": it refused the script");

    // The missing file is found within Start itself, which is why the checks below need no
    // waiting, although a KWin is on the bus.
    std::filesystem::remove(scriptPath.toStdString());
    auto missing = Started();
    EXPECT_FALSE(missing->Status().Working);
    EXPECT_EQ(missing->Status().Missing,
              "the KWin script is not installed (" + scriptPath + " is missing)");
}

TEST_F(KWinFocusSourceTest, TheScriptIsUnloadedWhenTheProgramEnds) {
    FakeKWin kwin;
    QDBusConnection connection = bus.Connect("kwin");
    ASSERT_TRUE(kwin.Serve(connection));
    auto source = Started();
    ASSERT_TRUE(test::WaitFor([&] { return source->Status().Working; }));
    source.reset();
    // The destructor only sends the request; the fake takes it once the event loop runs again.
    ASSERT_TRUE(test::WaitFor([&] { return kwin.Loaded.empty(); }));
    EXPECT_EQ(kwin.Calls.last(), "unloadScript vantrel-focus");
}

}  // namespace
}  // namespace vantrel
