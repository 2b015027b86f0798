// The link against a receiver that misbehaves: pulled out in the middle of a sequence, silent,
// late, echoing the wrong command or sending garbage. Every apply must end with a clear result,
// leave the files alone, and the link must work again once the receiver behaves.

#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/buttons/ButtonFunctionTable.h"
#include "support/DeviceFixture.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

// The default profile's sequence: six levels, rate and lighting, six buttons, the level in use.
constexpr int kDefaultSequenceLength = 14;
constexpr int kCopyFunction = 18;  // a macro of four key events in the catalogue
constexpr int kMacroButton = 2;
constexpr int kGarbageEveryMs = 2;
constexpr int kLateByMs = 500;

using Snapshot = std::map<std::string, std::string>;

class DeviceFaultTest : public test::DeviceFixture {
protected:
    ApplyResult SendCurrent() { return link.SendProfile(bank.Current(), settings.DpiIndicator); }

    // Every file of the home folder by its relative path.
    Snapshot Files() const {
        Snapshot out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
            if (entry.is_regular_file()) {
                out[std::filesystem::relative(entry.path(), home.Path()).string()] =
                    test::ReadText(entry.path());
            }
        }
        return out;
    }

    void ExpectRecovery() {
        backend.SetUnplugAfterCommands(0);
        backend.SetAckMode(EmulatedBackend::AckMode::All);
        backend.SetLatencyMs(EmulatedBackend::kDefaultLatencyMs);
        backend.Plug();
        ASSERT_TRUE(test::WaitFor([this] { return link.IsReceiverConnected(); }));
        written.clear();
        const ApplyResult again = SendCurrent();
        EXPECT_TRUE(again.Complete) << "the link did not recover";
        EXPECT_EQ(
            again.CommandsAcknowledged,
            static_cast<int>(BuildProfileSequence(bank.Current(), settings.DpiIndicator).size()));
        EXPECT_TRUE(backend.Mouse().State().Errors.empty());
    }
};

class UnplugMidApply : public DeviceFaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnplugMidApply, EndsAsNoReceiverKeepsTheFilesAndRecovers) {
    const int takes = GetParam();
    Connect();
    const Snapshot before = Files();
    ASSERT_FALSE(before.empty());
    backend.SetUnplugAfterCommands(takes);

    const ApplyResult result = SendCurrent();
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::NoReceiver);
    EXPECT_EQ(result.CommandsAcknowledged, takes - 1) << "the last one written went unanswered";
    EXPECT_EQ(written.size(), static_cast<std::size_t>(takes)) << "wrote after the removal";
    EXPECT_EQ(Busy(), (std::vector<bool>{true, false}));
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_EQ(Files(), before);
    ExpectRecovery();
}

// First command, the lighting command, among the buttons, the closing level command.
INSTANTIATE_TEST_SUITE_P(After, UnplugMidApply,
                         ::testing::Values(1, 7, 10, kDefaultSequenceLength));

TEST_F(DeviceFaultTest, UnplugDuringAMacroUploadEndsItAndKeepsTheFiles) {
    Connect();
    ButtonSlot slot = bank.Current().Slot(kMacroButton);
    slot.SetFunction(ButtonFunctionTable()[kCopyFunction].Function);
    bank.Current().SetSlot(kMacroButton, slot);
    const std::size_t chunks = BuildButtonCommands(bank.Current(), kMacroButton).size();
    ASSERT_GT(chunks, 1u) << "the macro must take more than one command";
    const Snapshot before = Files();
    backend.SetUnplugAfterCommands(1);

    const ApplyResult result = link.UploadButton(kMacroButton);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::NoReceiver);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(Files(), before);
    ExpectRecovery();
    const auto& button = backend.Mouse().State().Buttons[kMacroButton];
    EXPECT_EQ(button.Type, EmulatedButton::Kind::Events) << "the whole macro once it is back";
}

struct SilenceCase {
    const char* Name;
    EmulatedBackend::AckMode Mode;
    int LatencyMs;
};

class SilentReceiver : public DeviceFaultTest, public ::testing::WithParamInterface<SilenceCase> {};

// Each case costs one acknowledgement time-out (3 s).
TEST_P(SilentReceiver, TimesOutOnTheFirstCommandAndRecovers) {
    const SilenceCase& c = GetParam();
    Connect();
    backend.SetAckMode(c.Mode);
    backend.SetLatencyMs(c.LatencyMs);

    const ApplyResult result = SendCurrent();
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::TimedOut);
    EXPECT_EQ(result.CommandsAcknowledged, 0);
    EXPECT_EQ(written.size(), 1u) << "went on after a command was not acknowledged";
    EXPECT_TRUE(link.IsReceiverConnected()) << "a silent receiver is not a lost one";
    // A late answer is let in before the next apply: by its byte alone it would pass for the
    // answer to the same command sent again.
    test::Pump(c.LatencyMs > CommandChannel::kAckTimeoutMs ? kLateByMs * 2 : 0);
    ExpectRecovery();
}

INSTANTIATE_TEST_SUITE_P(Acks, SilentReceiver,
                         ::testing::Values(SilenceCase{"None", EmulatedBackend::AckMode::None,
                                                       EmulatedBackend::kDefaultLatencyMs},
                                           SilenceCase{"ForAnotherCommand",
                                                       EmulatedBackend::AckMode::Wrong,
                                                       EmulatedBackend::kDefaultLatencyMs},
                                           SilenceCase{"Late", EmulatedBackend::AckMode::All,
                                                       CommandChannel::kAckTimeoutMs + kLateByMs}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The answer a killed run never read, waiting in the node before the first command is written:
// it repeats that command's bytes exactly, yet must not pass for the answer to it.
struct WaitingCase {
    const char* Name;
    bool AtOpen;  // held by the receiver when the node opens; else reached it after the settle
};

class WaitingReport : public DeviceFaultTest, public ::testing::WithParamInterface<WaitingCase> {};

// Each case costs one acknowledgement time-out (3 s).
TEST_P(WaitingReport, NeverAcknowledgesACommandWrittenAfterIt) {
    constexpr uint8_t kBatteryValue = 240;
    const DeviceCommand first = BuildProfileSequence(bank.Current(), settings.DpiIndicator).front();
    QByteArray answer(1, static_cast<char>(kReceiverReportId));
    answer.append(reinterpret_cast<const char*>(first.data()), static_cast<int>(kInputDataSize));
    QByteArray battery(1 + static_cast<int>(kInputDataSize), '\0');
    battery[0] = static_cast<char>(kReceiverReportId);
    battery[1] = static_cast<char>(report::kBattery);
    battery[2] = static_cast<char>(kBatteryValue);
    backend.SetAckMode(EmulatedBackend::AckMode::None);
    if (GetParam().AtOpen) {
        backend.SetWaitingAtOpen({battery, answer});
        ASSERT_TRUE(link.Receiver().CheckOut()) << "opened, and written to with no wait";
    } else {
        Connect();
        backend.Queue(battery);
        backend.Queue(answer);
    }

    const ApplyResult result = SendCurrent();
    EXPECT_EQ(result.FailedAs, CommandResult::TimedOut);
    EXPECT_EQ(result.CommandsAcknowledged, 0) << "an answer from before the command was taken";
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(link.Battery().Reading(), kBatteryValue) << "what waited was read, not dropped";
}

INSTANTIATE_TEST_SUITE_P(Reports, WaitingReport,
                         ::testing::Values(WaitingCase{"HeldWhenTheNodeOpens", true},
                                           WaitingCase{"ArrivedAfterTheSettle", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DeviceFaultTest, GarbageAndShortReportsDuringAnApplyChangeNothing) {
    Connect();
    const std::vector<QByteArray> garbage = {
        QByteArray(),
        QByteArray("\x05", 1),
        QByteArray("\x05\x75", 2),
        QByteArray("\x05\x75\x40\x00\x00", 5),
        QByteArray("\x04\x75\x40\x00\x00\x00", 6),
        QByteArray(64, '\xFF'),
        QByteArray(300, '\x05'),
    };
    std::size_t next = 0;
    QTimer noise;
    QObject::connect(&noise, &QTimer::timeout,
                     [&] { backend.SendRawReport(garbage[next++ % garbage.size()]); });
    noise.start(kGarbageEveryMs);

    const ApplyResult result = SendCurrent();
    noise.stop();
    EXPECT_TRUE(result.Complete);
    EXPECT_EQ(result.CommandsAcknowledged, kDefaultSequenceLength);
    EXPECT_GE(next, garbage.size()) << "the noise did not run during the apply";
    EXPECT_EQ(link.Battery().Reading(), -1) << "garbage taken for a battery report";
    EXPECT_TRUE(Levels().empty()) << "garbage taken for a level report";
    EXPECT_TRUE(link.IsReceiverConnected());
}

}  // namespace
}  // namespace vantrel
