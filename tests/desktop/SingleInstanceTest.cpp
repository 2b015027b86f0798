#include "desktop/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include "support/TempDir.h"

namespace vantrel {
namespace {

void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempDir state;
    InstanceNames names = InstanceNames::For(QString::fromStdString(state.Path().string()));
};

TEST_F(SingleInstanceTest, SecondStartWakesTheFirst) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen());
    int shown = 0;
    first.OnShowRequested = [&] { ++shown; };
    SingleInstance second(names);
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(second.SendShow());
    Pump(100);
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, AnotherStateFolderIsAnotherInstance) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    test::TempDir other;
    SingleInstance separate(InstanceNames::For(QString::fromStdString(other.Path().string())));
    EXPECT_TRUE(separate.TryBecomeFirst());
}

TEST_F(SingleInstanceTest, AWrongMarkerDoesNothing) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen());
    int calls = 0;
    first.OnShowRequested = [&] { ++calls; };
    first.OnCloseRequested = [&] { ++calls; };
    QLocalSocket socket;
    socket.connectToServer(names.SocketPath);
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(InstanceMessage(kMsgShowInstance, kInstanceMarkerW, kInstanceMarkerL + 1));
    socket.write(InstanceMessage(kMsgCloseInstance, kInstanceMarkerW + 1, kInstanceMarkerL));
    socket.write("1137\n");
    socket.write(InstanceMessage(1136, kInstanceMarkerW, kInstanceMarkerL));
    socket.waitForBytesWritten(1000);
    Pump(100);
    EXPECT_EQ(calls, 0);
    socket.write(InstanceMessage(kMsgCloseInstance, kInstanceMarkerW, kInstanceMarkerL));
    socket.waitForBytesWritten(1000);
    Pump(100);
    EXPECT_EQ(calls, 1) << "the right marker is taken";
}

TEST_F(SingleInstanceTest, TheLockIsReleasedWhenTheFirstEnds) {
    {
        SingleInstance first(names);
        ASSERT_TRUE(first.TryBecomeFirst());
    }
    SingleInstance next(names);
    EXPECT_TRUE(next.TryBecomeFirst());
}

// Two real processes: the program started hidden on the emulated mouse, then "Destroy".
TEST_F(SingleInstanceTest, DestroyEndsTheRunningProgram) {
    const QString program = QString::fromStdString(VANTREL_PROGRAM);
    const QString home = QString::fromStdString(state.Path().string());
    QProcess first;
    first.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    first.start(program, {"--home", home, "--simulate", "Hide"});
    ASSERT_TRUE(first.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(names.SocketPath) && clock.elapsed() < 20000) {
        Pump(50);
    }
    ASSERT_TRUE(QFile::exists(names.SocketPath)) << "the first instance listens";
    Pump(300);
    QProcess destroyer;
    destroyer.setProcessEnvironment(first.processEnvironment());
    destroyer.start(program, {"--home", home, "Destroy"});
    ASSERT_TRUE(destroyer.waitForFinished(10000));
    EXPECT_EQ(destroyer.exitCode(), 0);
    EXPECT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(destroyer.readAllStandardError().contains("Vantrel: the running instance"));
}

}  // namespace
}  // namespace vantrel
