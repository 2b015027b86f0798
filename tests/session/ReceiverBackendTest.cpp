// The receiver a session opens: the emulated mouse reports a charged battery as soon as it is
// found, and a control socket that cannot be opened says why instead of going unnoticed.

#include "session/ReceiverBackend.h"

#include <gtest/gtest.h>

#include "session/Session.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

struct SocketCase {
    const char* Name;
    std::string Socket;  // relative to a fresh folder; empty: none
    bool Failed;
};

class ReceiverBackendTest : public ::testing::TestWithParam<SocketCase> {
protected:
    test::TempDir home;
};

TEST_P(ReceiverBackendTest, TheControlSocketOpensOrSaysWhyNot) {
    const SocketCase& c = GetParam();
    const std::string socket = c.Socket.empty() ? "" : (home / c.Socket).string();
    const ReceiverBackend receiver = OpenReceiverBackend(ReceiverKind::Emulated, socket, {});
    ASSERT_NE(receiver.Emulated, nullptr);
    EXPECT_EQ(receiver.Backend.get(), receiver.Emulated);
    EXPECT_EQ(receiver.Control != nullptr, !c.Socket.empty());
    EXPECT_EQ(receiver.ControlError.has_value(), c.Failed);
    if (c.Failed) {
        EXPECT_FALSE(receiver.ControlError->isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, ReceiverBackendTest,
    ::testing::Values(SocketCase{"None", "", false}, SocketCase{"InTheHome", "sim", false},
                      SocketCase{"InAFolderThatIsNotThere", "no/such/folder/sim", true}),
    [](const ::testing::TestParamInfo<SocketCase>& info) { return info.param.Name; });

TEST(SessionReceiverTest, TheEmulatedMouseReportsItsBatteryOnceFound) {
    test::TempDir home;
    Session session(
        AppPaths{home.Path(), home.Path()},
        SessionOptions{.Receiver = ReceiverKind::Emulated, .Pointer = DesktopPointer::LeftAlone});
    session.Store().LoadProfiles(kAllProfiles);
    EXPECT_EQ(session.Battery().Reading(), -1) << "nothing is read before start-up is complete";
    ASSERT_TRUE(session.LookForReceiver());
    EXPECT_TRUE(test::WaitFor([&] { return session.Battery().Reading() > 0; }));
}

}  // namespace
}  // namespace vantrel
