/*
 * Checks the text commands that steer the emulated receiver, from plugging and access rights to
 * battery reports and faulty acknowledgements. A test passes a line to SimulatorControl::Execute,
 * which answers "ok", an error text or the state, and then looks at the effect on the
 * EmulatedBackend both share. Reports from the backend are collected through its signal and looked
 * at after the event loop has been pumped. The last test sends the same kind of lines over a local
 * socket.
 */
#include "device/emulated/SimulatorControl.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QSignalSpy>

#include "core/common/LocalSocket.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kReportsWithinMs = 20;
constexpr int kAnswersWithinMs = 2000;
constexpr size_t kAnswersRoom = 65536;

class SimulatorControlTest : public ::testing::Test {
protected:
    // The control works on the backend by reference, so the backend must be declared first: it is
    // then built before the control and destroyed after it.
    EmulatedBackend backend{0x1209, 0x0001};
    SimulatorControl control{backend};
    std::vector<QByteArray> reports;

    void SetUp() override {
        connect(&backend, &HidBackend::InputReport,
                [this](const QByteArray& report) { reports.push_back(report); });
        // Tests start with the node already open, which is why a later unplug counts as losing an
        // open device.
        backend.Open(EmulatedBackend::kDevicePath);
    }
    // The fixture is no QObject, so the connection has no receiver object to end it and lasts as
    // long as the sender. The shared signature also lets the tests pass a plain lambda.
    static void connect(HidBackend* sender, auto signal, auto slot) {
        QObject::connect(sender, signal, slot);
    }
};

TEST_F(SimulatorControlTest, PlugAndUnplugTheReceiver) {
    EXPECT_EQ(control.Execute("unplug"), "ok");
    EXPECT_FALSE(backend.IsPlugged());
    EXPECT_TRUE(backend.Enumerate().empty());
    EXPECT_EQ(control.Execute("plug"), "ok");
    EXPECT_EQ(backend.Enumerate().size(), 1u);
}

// What plays the receiver on a bus follows every plug and unplug, announced to the program or
// not.
TEST_F(SimulatorControlTest, TellsWhetherTheReceiverIsPluggedInEvenWithoutNotices) {
    QSignalSpy plugged(&backend, &EmulatedBackend::PluggedChanged);
    for (const char* notices : {"notices on", "notices off"}) {
        control.Execute(notices);
        control.Execute("unplug");
        control.Execute("unplug");
        control.Execute("plug");
    }
    // Each round gives two changes, one unplug and one plug, so two rounds make 4. Even entries
    // are therefore false and odd ones true.
    ASSERT_EQ(plugged.count(), 4) << "a second unplug changes nothing";
    for (int i = 0; i < plugged.count(); ++i) {
        EXPECT_EQ(plugged[i][0].toBool(), i % 2 == 1);
    }
}

TEST_F(SimulatorControlTest, SilencesHotPlugNoticesAndFailsAReadOnRequest) {
    int changes = 0, lost = 0;
    connect(&backend, &HidBackend::DevicesChanged, [&changes] { ++changes; });
    connect(&backend, &HidBackend::OpenDeviceLost, [&lost] { ++lost; });
    EXPECT_EQ(control.Execute("notices off"), "ok");
    EXPECT_FALSE(backend.Watching());
    control.Execute("unplug");
    control.Execute("plug");
    EXPECT_EQ(changes, 0) << "arrivals and removals go unannounced";
    EXPECT_EQ(control.Execute("notices on"), "ok");
    EXPECT_TRUE(backend.Watching());
    // The unplug closed the node and plugging in does not reopen it, so it must be opened again
    // before a read can fail.
    backend.Open(EmulatedBackend::kDevicePath);
    EXPECT_EQ(control.Execute("fail-read"), "ok");
    EXPECT_EQ(lost, 2) << "once for the unplug, once for the failed read";
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_EQ(backend.Enumerate().size(), 1u) << "the node stays listed";
    EXPECT_TRUE(control.Execute("notices maybe").startsWith("error"));
}

// Both ways of denial refuse the open and differ in the access rule the node reports: None for
// "on", ActiveSeat for "seat". The node stays listed, so a caller can tell a denial from an absent
// receiver.
TEST_F(SimulatorControlTest, DeniesOpeningTheNodeOnRequest) {
    EXPECT_EQ(control.Execute("deny-open on"), "ok");
    EXPECT_FALSE(backend.Open(EmulatedBackend::kDevicePath));
    EXPECT_TRUE(backend.OpenDenied());
    EXPECT_EQ(backend.Enumerate().size(), 1u) << "the node is there";
    EXPECT_EQ(backend.Enumerate().at(0).AccessRule, NodeAccessRule::None);
    EXPECT_EQ(control.Execute("deny-open seat"), "ok");
    EXPECT_FALSE(backend.Open(EmulatedBackend::kDevicePath));
    EXPECT_TRUE(backend.OpenDenied());
    EXPECT_FALSE(backend.MayOpen(EmulatedBackend::kDevicePath));
    EXPECT_EQ(backend.Enumerate().at(0).AccessRule, NodeAccessRule::ActiveSeat)
        << "the rule matched, yet no seat session got the node";
    EXPECT_EQ(control.Execute("deny-open off"), "ok");
    EXPECT_TRUE(backend.MayOpen(EmulatedBackend::kDevicePath));
    EXPECT_TRUE(backend.Open(EmulatedBackend::kDevicePath));
    // An open that succeeds must also clear the denial left by the one before.
    EXPECT_FALSE(backend.OpenDenied());
    EXPECT_TRUE(control.Execute("deny-open").startsWith("error"));
}

TEST_F(SimulatorControlTest, SendsBatteryChargingAndCpiReports) {
    EXPECT_EQ(control.Execute("battery 230"), "ok");
    EXPECT_EQ(control.Execute("charging"), "ok");
    EXPECT_EQ(control.Execute("cpi 3"), "ok");
    // Reports are not expected by the time Execute returns; they are looked at after the event
    // loop has had time to run.
    test::Pump(kReportsWithinMs);
    ASSERT_EQ(reports.size(), 3u);
    // 230 is 0xE6, and charging is sent as a battery report with value 0. The explicit length is
    // needed because the text contains zero bytes, at which a plain C string would end.
    EXPECT_EQ(reports[0], QByteArray("\x05\x75\xE6\x00\x00\x00", 6));
    EXPECT_EQ(reports[1], QByteArray("\x05\x75\x00\x00\x00\x00", 6));
    EXPECT_EQ(reports[2], QByteArray("\x05\x76\x03\x00\x00\x00", 6));
}

TEST_F(SimulatorControlTest, ChoosesWhichCommandsAreAcknowledged) {
    const uint8_t cpi[] = {5, 0xB2, 0, 1, 2, 3, 4};
    const uint8_t light[] = {5, 0x31, 4, 4, 0x20, 0, 0};
    // 178 is 0xB2, so the cpi command is answered and the light command, 0x31, is not. Of the two
    // writes just one produces a report.
    EXPECT_EQ(control.Execute("acks only 178"), "ok");
    backend.Write(cpi, sizeof cpi);
    backend.Write(light, sizeof light);
    test::Pump(kReportsWithinMs);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(reports[0][1]), 0xB2);
    EXPECT_EQ(control.Execute("acks off"), "ok");
    backend.Write(cpi, sizeof cpi);
    test::Pump(kReportsWithinMs);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(control.Execute("acks on"), "ok");
    // Without a delay the answer has to be there within the same short pump.
    EXPECT_EQ(control.Execute("latency 0"), "ok");
    backend.Write(light, sizeof light);
    test::Pump(kReportsWithinMs);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_NE(control.Execute("state").indexOf("\"report_rate\": 4"), -1);
}

TEST_F(SimulatorControlTest, AcknowledgesWithAnotherCommandsByteOnRequest) {
    const uint8_t cpi[] = {5, 0xB2, 0, 1, 2, 3, 4};
    EXPECT_EQ(control.Execute("acks wrong"), "ok");
    backend.Write(cpi, sizeof cpi);
    test::Pump(kReportsWithinMs);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].size(), 6);
    // Index 0 is the report id, so the command byte sits at index 1.
    EXPECT_NE(static_cast<uint8_t>(reports[0][1]), 0xB2);
    // The comma after the number keeps a count such as 10 from matching.
    EXPECT_NE(control.Execute("state").indexOf("\"commands\": 1,"), -1)
        << "the mouse still takes the command";
}

// Numbers may be decimal or hexadecimal, and the bytes go out as given: two stay two and eight
// stay eight, with no padding or cut to the usual 6.
TEST_F(SimulatorControlTest, SendsAnyBytesAsAReport) {
    EXPECT_EQ(control.Execute("raw 5 117"), "ok");
    EXPECT_EQ(control.Execute("raw 0xFF 0 1 2 3 4 5 6"), "ok");
    test::Pump(kReportsWithinMs);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], QByteArray("\x05\x75", 2));
    EXPECT_EQ(reports[1], QByteArray("\xFF\x00\x01\x02\x03\x04\x05\x06", 8));
}

TEST_F(SimulatorControlTest, UnplugsAfterTheGivenNumberOfCommands) {
    const uint8_t cpi[] = {5, 0xB2, 0, 1, 2, 3, 4};
    EXPECT_EQ(control.Execute("unplug-after 2"), "ok");
    // The return value covers the whole 7-byte report, id included. The command that triggers the
    // unplug must report the same, since the mouse has taken it.
    EXPECT_EQ(backend.Write(cpi, sizeof cpi), static_cast<int>(sizeof cpi));
    test::Pump(kReportsWithinMs);
    EXPECT_TRUE(backend.IsPlugged());
    EXPECT_EQ(backend.Write(cpi, sizeof cpi), static_cast<int>(sizeof cpi))
        << "the second is taken";
    test::Pump(kReportsWithinMs);
    EXPECT_FALSE(backend.IsPlugged());
    EXPECT_EQ(reports.size(), 1u) << "the answer to the last one is lost with the receiver";
    control.Execute("plug");
    // Unplugging closed the node, so without this the next write would not reach the mouse and the
    // check below would prove nothing.
    backend.Open(EmulatedBackend::kDevicePath);
    backend.Write(cpi, sizeof cpi);
    test::Pump(kReportsWithinMs);
    EXPECT_TRUE(backend.IsPlugged()) << "counts once, not every N commands";
}

TEST_F(SimulatorControlTest, RejectsWhatItDoesNotKnow) {
    // The list covers missing arguments, values just outside a byte (256) or below zero, words
    // where a number belongs, and junk after an otherwise valid line.
    for (const char* line : {"", "fly", "battery", "battery 256", "cpi x", "acks only 178 z",
                             "latency -1", "acks maybe", "unplug-after", "unplug-after -1",
                             "unplug-after x", "raw", "raw 5 256", "raw 5 x"}) {
        EXPECT_TRUE(control.Execute(line).startsWith("error:")) << line;
    }
}

TEST_F(SimulatorControlTest, AnswersOverItsSocket) {
    test::TempDir dir;
    const QString path = QString::fromStdString((dir / "sim").string());
    ASSERT_TRUE(control.Listen(path));
    const FileDescriptor socket = ConnectLocal(path.toStdString(), kAnswersWithinMs);
    ASSERT_TRUE(socket.IsOpen());
    // Both commands go out in one write, so the control has to split the incoming bytes at the
    // newlines and answer them in order.
    ASSERT_TRUE(SendAll(socket.Get(), "unplug\nstate\n"));
    std::string answers;
    // The condition does the reading itself and gathers the pieces in answers, as a reply may
    // arrive in parts. It ends at two newlines or after the time limit.
    test::WaitFor(
        [&] {
            ReadAvailable(socket.Get(), answers, kAnswersRoom);
            return std::count(answers.begin(), answers.end(), '\n') >= 2;
        },
        kAnswersWithinMs);
    // The count is 0 because lines to the control are not mouse commands; only reports written to
    // the backend count.
    EXPECT_TRUE(answers.starts_with("ok\n{\"commands\": 0")) << answers;
    EXPECT_FALSE(backend.IsPlugged());
}

}  // namespace
}  // namespace vantrel
