/*
 * Tests local sockets with both ends in one process: a listener on a path in a TempDir, and a
 * client that connects to it. The fixture's Connect yields the two ends, over which the tests send
 * bytes, read lines and close one side to see what the other reports. Listen has to succeed before
 * Connect is of use. Failures to listen or connect must come with an error text.
 */
#include "core/common/LocalSocket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kTimeoutMs = 1000;
constexpr size_t kRoom = 4096;
// Includes the set-user, set-group and sticky bits, so a stray one of these fails the comparison
// too.
constexpr mode_t kPermissionBits = 07777;

class LocalSocketTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = (dir / "socket").string();
    LocalListener listener;

    // A connected pair: the client end and the listener's end.
    std::pair<FileDescriptor, FileDescriptor> Connect() {
        // Connecting comes first: accepting does not wait for a client and returns an empty
        // descriptor if none is queued.
        FileDescriptor client = ConnectLocal(path, kTimeoutMs);
        return {std::move(client), listener.AcceptSameUser()};
    }
};

TEST_F(LocalSocketTest, ListensUserOnlyAndLeavesNothingElseBehind) {
    const mode_t umask = ::umask(0);
    // A zero umask masks nothing, so 0600 must come from Listen itself. The result is kept until
    // the old mask is back, because a failing ASSERT would leave the test early.
    const bool listening = listener.Listen(path);
    ::umask(umask);
    ASSERT_TRUE(listening);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & kPermissionBits, 0600u) << "whatever the umask";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "the folder it was made in is gone";
    listener.Close();
    EXPECT_FALSE(std::filesystem::exists(path)) << "closing removes the socket";
}

TEST_F(LocalSocketTest, ReplacesWhatAnEarlierRunLeftAtThePath) {
    // An ordinary file, not even a socket, is in the way and must be replaced.
    std::ofstream(path) << "stale";
    ASSERT_TRUE(listener.Listen(path));
    auto [client, server] = Connect();
    EXPECT_TRUE(client.IsOpen());
    EXPECT_TRUE(server.IsOpen());
}

TEST_F(LocalSocketTest, SaysWhyItCannotListen) {
    // A missing parent folder, a name of 200 characters that is too long for a socket address, and
    // an empty path.
    for (const std::string& bad : {(dir / "missing" / "socket").string(),
                                   (dir / std::string(200, 'x')).string(), std::string()}) {
        std::string error;
        EXPECT_FALSE(listener.Listen(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(listener.Fd(), FileDescriptor::kNone);
    }
}

TEST_F(LocalSocketTest, CarriesBytesBothWaysAndNamesThePeer) {
    ASSERT_TRUE(listener.Listen(path));
    EXPECT_FALSE(listener.AcceptSameUser().IsOpen()) << "nothing waits yet";
    auto [client, server] = Connect();
    ASSERT_TRUE(server.IsOpen());
    const auto peer = PeerOf(server.Get());
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->Uid, ::getuid());
    // Both ends belong to this test, so the peer's process is our own.
    EXPECT_EQ(peer->Pid, ::getpid());

    std::string received;
    // An open but silent connection gives Nothing, which must stay distinct from Ended once the
    // peer has closed.
    EXPECT_EQ(ReadAvailable(server.Get(), received, kRoom), LocalRead::Nothing);
    ASSERT_TRUE(SendAll(client.Get(), "first\nsecond"));
    EXPECT_EQ(ReadAvailable(server.Get(), received, 3), LocalRead::Data);
    EXPECT_EQ(received, "fir") << "no more than the room given";
    // New bytes are appended: "fir" from the read before stays and the rest follows it.
    EXPECT_EQ(ReadAvailable(server.Get(), received, kRoom), LocalRead::Data);
    EXPECT_EQ(received, "first\nsecond");

    ASSERT_TRUE(SendAll(server.Get(), "answer\nrest"));
    // The newline ends the line but is not part of it.
    EXPECT_EQ(ReceiveLine(client.Get(), kRoom), "answer");
    client.Reset();
    EXPECT_EQ(ReadAvailable(server.Get(), received, kRoom), LocalRead::Ended);
    // Writing to a closed peer raises SIGPIPE by default, which would kill the test process
    // instead of returning false.
    EXPECT_FALSE(SendAll(server.Get(), "to nobody")) << "and no SIGPIPE";
}

struct LineCase {
    const char* Name;
    std::string Sent;
    size_t MaxLength;
    std::optional<std::string> Line;
};

class ReceivedLines : public LocalSocketTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReceivedLines, EndAtTheFirstNewline) {
    ASSERT_TRUE(listener.Listen(path));
    auto [client, server] = Connect();
    ASSERT_TRUE(SendAll(server.Get(), GetParam().Sent));
    // Closing the sender puts an end of stream behind the bytes. So "ok" without a newline is an
    // unfinished line and gives nullopt, whereas a lone newline gives an empty line. "too long"
    // has 8 characters against a limit of 4 and is refused.
    server.Reset();
    EXPECT_EQ(ReceiveLine(client.Get(), GetParam().MaxLength), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceivedLines,
    ::testing::Values(LineCase{"Whole", "ok\n", kRoom, "ok"}, LineCase{"Empty", "\n", kRoom, ""},
                      LineCase{"FirstOfTwo", "one\ntwo\n", kRoom, "one"},
                      LineCase{"EndedBeforeTheNewline", "ok", kRoom, std::nullopt},
                      LineCase{"LongerThanAllowed", "too long\n", 4, std::nullopt},
                      LineCase{"NothingSent", "", kRoom, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LocalSocketClient, CannotConnectWhereNobodyListens) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ConnectLocal((dir / "nobody").string(), kTimeoutMs, &error).IsOpen());
    // The message has to contain the path, here recognised by its last part.
    EXPECT_NE(error.find("nobody"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantrel
