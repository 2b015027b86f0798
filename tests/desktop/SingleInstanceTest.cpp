/*
 * Checks that one program runs per state folder and that later starts can reach it. The first
 * instance takes a lock with TryBecomeFirst and then listens on a local socket; a later one fails
 * to get the lock and sends a line through that socket instead. HandleMessages reads such lines
 * and emits ShowRequested or CloseRequested, but only for whole lines with a known number and the
 * right marker. The last test plays this through with real processes.
 */
#include "desktop/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include "core/common/LocalSocket.h"

#include "support/EventLoop.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

// Time for the event loop to accept a connection, read from it and emit the signals.
constexpr int kDeliveryMs = 100;
constexpr int kProgramStartMs = 20000;
constexpr int kSettleAfterListenMs = 300;
constexpr int kSendMs = 1000;

// A failed ASSERT ends only this helper; the calling test records the failure and goes on.
void Send(const FileDescriptor& socket, const QByteArray& bytes) {
    ASSERT_TRUE(SendAll(socket.Get(), {bytes.constData(), static_cast<size_t>(bytes.size())}));
}

class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempDir state;
    // The names come from the temporary folder, so a test cannot meet a program that the user has
    // running. The folder has to be declared first, since this is initialised from it.
    InstanceNames names = InstanceNames::For(QString::fromStdString(state.Path().string()));
};

TEST_F(SingleInstanceTest, SecondStartWakesTheFirst) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen());
    QSignalSpy shown{&first, &SingleInstance::ShowRequested};
    // Lives in the same process as the first, so the lock has to hold between two objects and not
    // just between processes.
    SingleInstance second(names);
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(second.SendShow());
    // SendShow only delivers the line; the first instance reads it once the event loop runs.
    test::Pump(kDeliveryMs);
    EXPECT_EQ(shown.count(), 1);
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
    QSignalSpy shows{&first, &SingleInstance::ShowRequested};
    QSignalSpy closes{&first, &SingleInstance::CloseRequested};
    const FileDescriptor socket = ConnectLocal(names.SocketPath.toStdString(), kSendMs);
    ASSERT_TRUE(socket.IsOpen());
    // Four lines, each wrong in one way: the second marker number, the first marker number, no
    // marker at all, and a message number that is neither show nor close.
    Send(socket, InstanceMessage(kMsgShowInstance, kInstanceMarkerW, kInstanceMarkerL + 1));
    Send(socket, InstanceMessage(kMsgCloseInstance, kInstanceMarkerW + 1, kInstanceMarkerL));
    Send(socket, "1137\n");
    Send(socket, InstanceMessage(1136, kInstanceMarkerW, kInstanceMarkerL));
    test::Pump(kDeliveryMs);
    EXPECT_EQ(shows.count() + closes.count(), 0);
    // Sent over the same connection, which shows that wrong lines are dropped without closing it
    // or spoiling what follows.
    Send(socket, InstanceMessage(kMsgCloseInstance, kInstanceMarkerW, kInstanceMarkerL));
    test::Pump(kDeliveryMs);
    EXPECT_EQ(closes.count(), 1) << "the right marker is taken";
    EXPECT_EQ(shows.count(), 0);
}

// A line longer than any message cannot become one: its sender is let go.
TEST_F(SingleInstanceTest, AnEndlessLineEndsTheConnection) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen());
    const FileDescriptor socket = ConnectLocal(names.SocketPath.toStdString(), kSendMs);
    ASSERT_TRUE(socket.IsOpen());
    // As many bytes as a line may have, with no newline among them, so no message can come of it
    // any more.
    Send(socket, QByteArray(kMaxInstanceLine, 'x'));
    test::Pump(kDeliveryMs);
    char byte = 0;
    // A result of 0 means that the other side has closed the connection. If it were still open,
    // the call would return -1 at once, as it does not wait.
    EXPECT_EQ(::recv(socket.Get(), &byte, 1, MSG_DONTWAIT), 0) << "the first instance hung up";
}

// Exiting sends the profile back to the mouse, waiting in the event loop: the sender, gone by
// then, must not have its message taken twice.
TEST_F(SingleInstanceTest, AHandlerWaitingInTheEventLoopGetsTheMessageOnce) {
    SingleInstance first(names);
    ASSERT_TRUE(first.TryBecomeFirst());
    ASSERT_TRUE(first.Listen());
    int closes = 0;
    // The handler runs the event loop again while the message is still being handled, so the
    // sender's disconnect arrives in the middle of it.
    QObject::connect(&first, &SingleInstance::CloseRequested, [&closes] {
        ++closes;
        test::Pump(kDeliveryMs);
    });
    {
        // The socket closes at the end of this block, before the loop has run: message and
        // disconnect are both waiting when the first instance gets its turn.
        const FileDescriptor socket = ConnectLocal(names.SocketPath.toStdString(), kSendMs);
        ASSERT_TRUE(socket.IsOpen());
        Send(socket, InstanceMessage(kMsgCloseInstance, kInstanceMarkerW, kInstanceMarkerL));
    }
    // Longer than the handler's own wait, so that a second delivery after it would still be
    // counted.
    test::Pump(2 * kDeliveryMs);
    EXPECT_EQ(closes, 1);
}

struct MessageCase {
    const char* Name;
    QByteArray Input;
    int Shows;
    int Closes;
};

// The message ends with its newline, so messages can be joined as they are, and trimmed() makes an
// unfinished one.
const QByteArray kShow = InstanceMessage(kMsgShowInstance, kInstanceMarkerW, kInstanceMarkerL);
const QByteArray kClose = InstanceMessage(kMsgCloseInstance, kInstanceMarkerW, kInstanceMarkerL);
// Fills the first read of a line, so the message after it starts the next read.
const QByteArray kLongPrefix(kMaxInstanceLine - 1, 'x');

class InstanceMessages : public ::testing::TestWithParam<MessageCase> {};

// Feeds the reader from a buffer, without lock or socket, which is why the instance's name does
// not matter.
TEST_P(InstanceMessages, OnlyWholeMessageLinesAreTaken) {
    SingleInstance instance(InstanceNames::For("unused"));
    QSignalSpy shows{&instance, &SingleInstance::ShowRequested};
    QSignalSpy closes{&instance, &SingleInstance::CloseRequested};
    // A copy, because the buffer needs an array it may change and the parameter is constant. It
    // has to outlive the buffer.
    QByteArray bytes = GetParam().Input;
    QBuffer connection(&bytes);
    connection.open(QIODevice::ReadOnly);
    instance.HandleMessages(connection);
    EXPECT_EQ(shows.count(), GetParam().Shows);
    EXPECT_EQ(closes.count(), GetParam().Closes);
}

// In TailOfALongLine the second read starts with a perfect show message, yet it is the end of an
// overlong line and must be dropped. In AfterALongLine the close message is lost in the same way,
// while the show message after the newline counts again: 1 show, 0 closes.
INSTANTIATE_TEST_SUITE_P(
    Lines, InstanceMessages,
    ::testing::Values(MessageCase{"Show", kShow, 1, 0},
                      MessageCase{"CloseAfterShow", kShow + kClose, 1, 1},
                      MessageCase{"BlanksAround", "  " + kShow.trimmed() + " \n", 1, 0},
                      MessageCase{"NoNewlineYet", kShow.trimmed(), 0, 0},
                      MessageCase{"TailOfALongLine", kLongPrefix + kShow, 0, 0},
                      MessageCase{"AfterALongLine", kLongPrefix + kClose + kShow, 1, 0},
                      MessageCase{"WrongMarker",
                                  InstanceMessage(kMsgShowInstance, kInstanceMarkerW, 1), 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// No explicit release: destroying the instance has to be enough for the next one to become first.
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
    // Both processes get this folder as their home, and the fixture derives its names from it too,
    // so all three agree on the socket's path.
    const QString home = QString::fromStdString(state.Path().string());
    QProcess first;
    first.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        // Lets the program start on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    first.start(program, {"--home", home, "--simulate", "Hide"});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(test::WaitFor([&] { return QFile::exists(names.SocketPath); }, kProgramStartMs))
        << "the first instance listens";
    // The socket's file appears when the address is bound, which can be a moment before the
    // program answers on it.
    test::Pump(kSettleAfterListenMs);
    QProcess destroyer;
    destroyer.setProcessEnvironment(first.processEnvironment());
    destroyer.start(program, {"--home", home, "Destroy"});
    ASSERT_TRUE(destroyer.waitForFinished(10000));
    EXPECT_EQ(destroyer.exitCode(), 0);
    // The first process has to end by itself after the message; the test sends it no signal before
    // this check.
    EXPECT_TRUE(first.waitForFinished(5000));
    EXPECT_TRUE(destroyer.readAllStandardError().contains("Vantrel: the running instance"));
}

}  // namespace
}  // namespace vantrel
