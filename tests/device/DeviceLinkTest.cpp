/*
 * Drives DeviceLink against an emulated mouse and checks what is written, what is reported back
 * and which signals follow. A typical test connects, changes the current profile, the settings or
 * the backend's behaviour, then sends a profile or injects a report and compares the outcome. The
 * link, backend, profile bank and settings are shared through the fixture, so the order of set-up
 * calls matters. Waits inside the link run the Qt event loop, which is why a timer armed
 * beforehand can unplug the receiver or deliver a report in the middle of a blocking call.
 */
#include "device/DeviceLink.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/IniFile.h"
#include "core/profile/DefaultProfiles.h"
#include "support/DeviceFixture.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

using Commands = std::vector<DeviceCommand>;

class DeviceLinkTest : public test::DeviceFixture {
protected:
    // Reads the current profile and the indicator setting at the moment of the call, so a test has
    // to make its changes first.
    ApplyResult SendCurrent() { return link.SendProfile(bank.Current(), settings.DpiIndicator); }
};

TEST_F(DeviceLinkTest, DefaultProfileIsTheFullAcknowledgedSequence) {
    Connect();
    const ApplyResult result = SendCurrent();
    EXPECT_TRUE(result.Complete);
    // Six level commands come first, then report rate and lighting, then one command per button,
    // and finally level 2 again. That makes 6 + 1 + 6 + 1 = 14, the count checked below. The
    // repeat leaves the selected level as the last one the mouse was told.
    const Commands expected = {
        {0xB2, 0, 9, 9, 0, 4},          {0xB2, 1, 9, 9, 0, 0},
        {0xB2, 2, 9, 9, 0, 1},          {0xB2, 3, 9, 9, 0, 2},
        {0xB2, 4, 9, 9, 0, 5},          {0xB2, 5, 9, 9, 0, 3},
        {0x31, 4, 0x04, 0x20, 0, 0},    {0x53, 0, 0xFF, 0xA5, 0xB5, 0},
        {0x53, 1, 0xFF, 0xA5, 0xB6, 0}, {0x53, 2, 0xFF, 0xA5, 0xB7, 0},
        {0x53, 3, 0xFF, 0xA5, 0xB8, 0}, {0x53, 4, 0xFF, 0xA5, 0xB9, 0},
        {0x53, 5, 0, 0, 0, 0},          {0xB2, 2, 9, 9, 0, 1},
    };
    EXPECT_EQ(WrittenCommands(), expected);
    EXPECT_EQ(result.CommandsAcknowledged, 14);
    for (const auto& report : written) {
        // A report is the id byte 5 followed by the six command bytes, hence 7.
        EXPECT_EQ(report.size(), 7u);
        EXPECT_EQ(report[0], 5);
    }
    // Busy goes on once and off once for the whole sequence, not once per command.
    EXPECT_EQ(Busy(), (std::vector<bool>{true, false}));
    EXPECT_EQ(backend.Mouse().State().LastCpiLevel, 2);
    EXPECT_TRUE(backend.Mouse().State().Errors.empty());
}

TEST_F(DeviceLinkTest, TheSequenceEndsOnTheLevelInUse) {
    Connect();
    // The profile has to be selected first, because the setters below act on whichever profile is
    // current.
    store.SelectProfile(3);
    bank.Current().SetReportRate(8);
    bank.Current().SetSelectedCpiLevel(4);
    ASSERT_TRUE(SendCurrent().Complete);
    // The levels are sent in the order 0 to 5, so without the closing repeat the last level
    // command would name 5 instead of 4.
    EXPECT_EQ(WrittenCommands().back(), BuildCpiLevelCommand(bank.Current(), 4, 0));
    EXPECT_EQ(backend.Mouse().State().ReportRate, 8);
}

TEST_F(DeviceLinkTest, IndicatorOneSendsEachLevelsOwnColour) {
    settings.DpiIndicator = 1;
    Connect();
    ASSERT_TRUE(SendCurrent().Complete);
    const Commands sent = WrittenCommands();
    // With indicator 0, bytes 2 to 4 would be the profile colour 9, 9, 0 in all three. Here level
    // 1 carries 9, 4, 0 and level 5 carries 0, 9, 9, while the last byte, the CPI code, stays the
    // same.
    EXPECT_EQ(sent[0], (DeviceCommand{0xB2, 0, 9, 0, 0, 4}));
    EXPECT_EQ(sent[1], (DeviceCommand{0xB2, 1, 9, 4, 0, 0}));
    EXPECT_EQ(sent[5], (DeviceCommand{0xB2, 5, 0, 9, 9, 3}));
}

TEST_F(DeviceLinkTest, MacroButtonReachesTheMouseAsEvents) {
    Connect();
    // This is a local copy of the slot, so the change reaches the profile only through SetSlot.
    ButtonSlot slot = bank.Current().Slot(2);
    slot.SetFunction(ButtonFunctionTable()[18].Function);  // copy
    bank.Current().SetSlot(2, slot);
    ASSERT_TRUE(SendCurrent().Complete);
    const auto& button = backend.Mouse().State().Buttons[2];
    ASSERT_EQ(button.Type, EmulatedButton::Kind::Events);
    EXPECT_EQ(button.Events.size(), 4u);
    EXPECT_TRUE(backend.Mouse().State().Errors.empty());
}

// A function on one button that the mouse cannot take, and the field the apply must name.
struct ImpossibleStream {
    const char* Name;
    int Button;
    // Edits the function already in the slot, so whatever a case leaves alone keeps its default
    // value.
    std::function<void(ButtonFunction&)> Make;
    // Full path of the offending field with its indices, such as ButtonSlots[5].EventKeys[1] for
    // the second event of button 5.
    const char* Field;
    int64_t Value;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its output.
// Without it the struct would be printed as raw bytes.
void PrintTo(const ImpossibleStream& c, std::ostream* out) {
    *out << c.Name;
}

class DeviceLinkImpossibleStream : public DeviceLinkTest,
                                   public ::testing::WithParamInterface<ImpossibleStream> {};

// The profile is checked as a whole before the first command, so a bad function on button 5 also
// holds back the level commands that normally precede it. Otherwise the mouse could end up with a
// mix of old and new settings.
TEST_P(DeviceLinkImpossibleStream, FailsTheApplyBeforeAnythingIsSent) {
    const ImpossibleStream& c = GetParam();
    Connect();
    ButtonSlot slot = bank.Current().Slot(c.Button);
    ButtonFunction function = slot.Function();
    c.Make(function);
    slot.SetFunction(function);
    bank.Current().SetSlot(c.Button, slot);

    const ApplyResult result = SendCurrent();
    EXPECT_FALSE(result.Complete);
    // An ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(result.Impossible.has_value());
    EXPECT_EQ(result.Impossible->Field, c.Field);
    EXPECT_EQ(result.Impossible->Value, c.Value);
    EXPECT_TRUE(written.empty()) << "a command went out";

    // Uploading a single button is a separate entry point and has to refuse the same function by
    // itself.
    const ApplyResult alone = link.UploadButton(c.Button);
    EXPECT_FALSE(alone.Complete);
    EXPECT_TRUE(alone.Impossible.has_value());
    EXPECT_TRUE(written.empty()) << "the button went out on its own";
    EXPECT_EQ(backend.Mouse().State().CommandsReceived, 0);
}

constexpr int kCopyRow = 18;  // four key events

void UseCopy(ButtonFunction& f) {
    f = ButtonFunctionTable()[kCopyRow].Function;
}

// The cases take an event count one above the limit of 40, the largest count a byte can hold, and
// key indices beyond the 142-entry position table, once as an event key and once as a single key.
// The closing lambda turns the case name into the test name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Streams, DeviceLinkImpossibleStream,
    ::testing::Values(ImpossibleStream{"FortyOneEvents", 2,
                                       [](ButtonFunction& f) {
                                           // A single key takes precedence over events, and this
                                           // button holds one by default. Unless it is cleared,
                                           // the count of 41 would play no part.
                                           f.SetSingleKey(key::kNone);
                                           f.SetEventCount(kMaxFunctionEvents + 1);
                                       },
                                       "ButtonSlots[2].EventCount", 41},
                      ImpossibleStream{"CountByteFull", 0,
                                       [](ButtonFunction& f) {
                                           UseCopy(f);
                                           f.SetEventCount(255);
                                       },
                                       "ButtonSlots[0].EventCount", 255},
                      ImpossibleStream{"EventKeyWithoutPosition", 5,
                                       [](ButtonFunction& f) {
                                           UseCopy(f);
                                           // Valid indices run from 0 to 141, so 142 is the first
                                           // one without a position. Event 1 lies within the four
                                           // events of copy, so it would really be sent.
                                           f.SetEvent(1, key::kIndexCount, true);
                                       },
                                       "ButtonSlots[5].EventKeys[1]", 142},
                      ImpossibleStream{"SingleKeyWithoutPosition", 1,
                                       [](ButtonFunction& f) { f.SetSingleKey(255); },
                                       "ButtonSlots[1].SingleKey", 255}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DeviceLinkTest, WithoutAReceiverNothingIsSent) {
    // The emulated receiver is plugged in from the start, so it is removed before the link first
    // looks for it.
    backend.Unplug();
    link.HandleDeviceChange();
    const ApplyResult result = SendCurrent();
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::NoReceiver);
    EXPECT_TRUE(written.empty());
    // Busy is raised and dropped even when the send fails at once, so nothing that depends on it
    // stays blocked.
    EXPECT_EQ(Busy(), (std::vector<bool>{true, false}));
}

TEST_F(DeviceLinkTest, AShortWriteFailsAtOnceAndIsNotATimeOut) {
    Connect();
    backend.SetShortWrites(true);
    QElapsedTimer clock;
    clock.start();
    const ApplyResult result = SendCurrent();
    // An incomplete write is a failure in itself. No echo can be expected, so the link does not
    // sit out the acknowledgement time-out.
    EXPECT_LT(clock.elapsed(), CommandChannel::kAckTimeoutMs);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::WriteFailed);
    EXPECT_EQ(result.CommandsAcknowledged, 0);
}

// Costs one acknowledgement time-out (3 s).
TEST_F(DeviceLinkTest, AckOnlyForCpiStopsAtTheFirstLightingCommand) {
    Connect();
    // With echoes limited to level commands, the six levels succeed, and the lighting command
    // becomes the seventh and last one written.
    backend.SetAckMode(EmulatedBackend::AckMode::Only, {command::kCpiLevel});
    QElapsedTimer clock;
    clock.start();
    const ApplyResult result = SendCurrent();
    EXPECT_GE(clock.elapsed(), CommandChannel::kAckTimeoutMs);
    EXPECT_FALSE(result.Complete);
    EXPECT_EQ(result.FailedAs, CommandResult::TimedOut);
    EXPECT_EQ(result.CommandsAcknowledged, 6);
    ASSERT_TRUE(result.Failed.has_value());
    EXPECT_EQ((*result.Failed)[0], 0x31);
    EXPECT_EQ(written.size(), 7u) << "no button was sent";
    // The unanswered command stays pending after the call has returned, since no echo has cleared
    // it.
    EXPECT_TRUE(link.Channel().AckPending());
    EXPECT_EQ(Busy().back(), false);
}

TEST_F(DeviceLinkTest, UnplugDuringTheWaitEndsItAtOnce) {
    Connect();
    backend.SetAckMode(EmulatedBackend::AckMode::None);
    // Fires while SendCpiLevel is blocked below, because that wait runs the event loop.
    QTimer::singleShot(50, &backend, [this] { backend.Unplug(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link.SendCpiLevel(0), CommandResult::NoReceiver);
    // Well under the 3 s time-out, so it was the removal that ended the wait.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_EQ(lost.count(), 1) << "removal handled as the device list changed";
}

TEST_F(DeviceLinkTest, SettleWaitFollowsOnlyLightingAndButtonCommands) {
    Connect();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link.SendCpiLevel(0), CommandResult::Acknowledged);
    // A level command returns as soon as its echo arrives. The lighting command below has to stay
    // at least kSettleMs longer, so the two limits tell the cases apart.
    EXPECT_LT(clock.elapsed(), CommandChannel::kSettleMs);
    clock.restart();
    EXPECT_EQ(link.SendReportRateAndLighting(), CommandResult::Acknowledged);
    EXPECT_GE(clock.elapsed(), CommandChannel::kSettleMs);
}

TEST_F(DeviceLinkTest, OnlyTheEchoOfTheLastCommandEndsTheWait) {
    Connect();
    backend.SetAckMode(EmulatedBackend::AckMode::None);
    bool stillPending = false;
    QTimer::singleShot(10, &backend, [&] {
        // The length is given explicitly because the zero bytes would otherwise end the string
        // early. Both reports are well formed but do not carry 0xB2, the first byte of the command
        // being waited for.
        link.HandleInputReport(QByteArray("\x05\x31\x00\x00\x00\x00", 6));
        link.HandleInputReport(QByteArray("\x05\x75\xE6\x00\x00\x00", 6));
        stillPending = link.Channel().AckPending();
    });
    // The matching echo comes 30 ms after the wrong reports, which leaves time to see that those
    // did not end the wait.
    QTimer::singleShot(40, &backend,
                       [&] { link.HandleInputReport(QByteArray("\x05\xB2\x00\x00\x00\x00", 6)); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link.SendCpiLevel(0), CommandResult::Acknowledged);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(stillPending) << "an echo of another command or a battery report is no ack";
}

TEST_F(DeviceLinkTest, EveryArrivalAndRemovalIsSignalled) {
    Connect();
    EXPECT_EQ(arrived.count(), 1);
    backend.Unplug();  // emits the device-list change
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_EQ(lost.count(), 1);
    backend.Plug();
    // Plug handles the arrival before it returns, settling wait included, so the state can be
    // checked directly.
    EXPECT_TRUE(link.IsReceiverConnected());
    EXPECT_EQ(arrived.count(), 2);
}

TEST_F(DeviceLinkTest, SettlingIsSignalledBeforeTheWaitSoWorkQueuedThenRunsDuringIt) {
    std::vector<std::string> order;
    QObject::connect(&link, &DeviceLink::ReceiverSettling, [&] {
        order.push_back("settling");
        // A zero timer runs when control next returns to the event loop. Its entry lands before
        // "arrived" only if the signal comes first and the wait then runs the loop.
        QTimer::singleShot(0, &backend, [&] { order.push_back("queued work"); });
    });
    QObject::connect(&link, &DeviceLink::ReceiverArrived, [&] { order.push_back("arrived"); });
    link.HandleDeviceChange();
    EXPECT_EQ(order, (std::vector<std::string>{"settling", "queued work", "arrived"}));
}

TEST_F(DeviceLinkTest, TheArrivalWaitRunsTheEventLoopAndARemovalDuringItCancelsTheArrival) {
    bool ranDuringTheWait = false;
    // Half the settling time puts the removal safely inside the wait, after the receiver was found
    // but before its arrival is signalled.
    QTimer::singleShot(DeviceLink::kArrivalSettleMs / 2, &backend, [&] {
        ranDuringTheWait = true;
        backend.Unplug();
    });
    link.HandleDeviceChange();
    EXPECT_TRUE(ranDuringTheWait);
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_EQ(arrived.count(), 0);
    EXPECT_EQ(lost.count(), 0) << "what never arrived is not lost";
}

// Two poll intervals, so that a poll falls inside the wait even if the first one comes late.
constexpr int kWithinAPoll = kPollWithoutNoticesMs * 2;

TEST_F(DeviceLinkTest, AReadErrorIsARemovalAndTheReceiverIsFoundAgainByPolling) {
    Connect();
    backend.FailRead();  // the node stays listed; no notice will announce that it works again
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_FALSE(link.Receiver().IsHeld()) << "not held as if still connected";
    EXPECT_EQ(lost.count(), 1);
    // Polling starts here although hot-plug notices work, unlike after a plain unplug, where the
    // next notice is enough.
    EXPECT_TRUE(link.Polling());
    EXPECT_TRUE(test::WaitFor([this] { return link.IsReceiverConnected(); }, kWithinAPoll));
    EXPECT_FALSE(link.Polling()) << "no polling once the receiver is held again";
}

TEST_F(DeviceLinkTest, WithoutHotPlugNoticesTheReceiverIsFoundByPollingWhileNoneIsHeld) {
    // Switched off before connecting, so the link has no notices to rely on from its first look
    // onwards.
    backend.SetWatching(false);
    Connect();
    EXPECT_FALSE(link.Polling()) << "nothing to look for while the receiver is held";
    backend.Unplug();
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_TRUE(link.Polling());
    backend.Plug();  // unannounced
    EXPECT_TRUE(test::WaitFor([this] { return link.IsReceiverConnected(); }, kWithinAPoll));
    EXPECT_FALSE(link.Polling());
}

TEST_F(DeviceLinkTest, WithHotPlugNoticesAnUnpluggedReceiverIsNotPolledFor) {
    Connect();
    backend.Unplug();
    EXPECT_EQ(lost.count(), 1);
    // Plugging in again will be announced, so polling would be wasted work.
    EXPECT_FALSE(link.Polling());
    backend.Plug();
    EXPECT_TRUE(link.IsReceiverConnected());
}

TEST_F(DeviceLinkTest, ANodeThisUserMayNotOpenIsReportedOnceAndLookedForUntilItOpens) {
    std::vector<QString> denied;
    // Qt lets a slot take fewer arguments than the signal has, so the reason that follows the path
    // is dropped here.
    QObject::connect(&link, &DeviceLink::ReceiverDenied,
                     [&](const QString& path) { denied.push_back(path); });
    backend.SetDenyOpen(true);
    link.HandleDeviceChange();
    link.HandleDeviceChange();  // another device comes or goes: no second report
    EXPECT_FALSE(link.IsReceiverConnected());
    ASSERT_EQ(denied.size(), 1u);
    EXPECT_EQ(denied[0].toStdString(), backend.Enumerate().at(0).Path);
    EXPECT_TRUE(link.Polling()) << "an access right can come without a notice";

    backend.SetDenyOpen(false);  // the rule is installed, unannounced
    EXPECT_TRUE(test::WaitFor([this] { return link.IsReceiverConnected(); }, kWithinAPoll));
    EXPECT_FALSE(link.Polling());
    EXPECT_EQ(arrived.count(), 1);

    // Having been held in between ends the earlier denial, so the next refusal counts as new.
    // Access is withdrawn while the receiver is unplugged so that Plug runs into it.
    backend.Unplug();
    backend.SetDenyOpen(true);
    backend.Plug();
    EXPECT_EQ(denied.size(), 2u) << "a new denial after the receiver was held is told again";
}

// Whether udev's rule matched decides the reason; the path alone would not tell the user why.
TEST_F(DeviceLinkTest, ADeniedReceiverIsReportedWithTheReasonItsAccessRuleGives) {
    struct Case {
        NodeAccessRule Rule;
        const char* Reason;
    };
    const Case cases[] = {
        {NodeAccessRule::None, "70-vantrel.rules is missing or came after the receiver"},
        {NodeAccessRule::ActiveSeat, "matched but granted nothing: no local seat session"},
    };
    for (const Case& c : cases) {
        std::vector<QString> reasons;
        const auto connection = QObject::connect(
            &link, &DeviceLink::ReceiverDenied,
            [&](const QString&, const QString& reason) { reasons.push_back(reason); });
        backend.SetDenyOpen(true, c.Rule);
        // Removing the node ends the previous denial. Without this the second case would count as
        // the same one and report nothing.
        backend.Unplug();
        backend.Plug();
        // The slot refers to this round's vector, so it must be gone before the vector is. It also
        // comes ahead of the ASSERT, which may leave the function.
        QObject::disconnect(connection);
        ASSERT_EQ(reasons.size(), 1u) << c.Reason;
        EXPECT_TRUE(reasons[0].contains(c.Reason)) << reasons[0].toStdString();
    }
}

TEST_F(DeviceLinkTest, AnUnpluggedDeniedNodeStopsThePolling) {
    backend.SetDenyOpen(true);
    link.HandleDeviceChange();
    EXPECT_TRUE(link.Polling());
    backend.Unplug();
    EXPECT_FALSE(link.Polling()) << "nothing left to look for: hot-plug will announce it";
}

TEST_F(DeviceLinkTest, NothingHappensBeforeStartUpIsComplete) {
    // The two conditions are tried one at a time: first events disabled, then events enabled while
    // terminating. Either one alone must keep the receiver from being taken.
    context.DeviceEventsEnabled = false;
    link.HandleDeviceChange();
    EXPECT_FALSE(link.IsReceiverConnected());
    context.DeviceEventsEnabled = true;
    context.Terminating = true;
    link.HandleDeviceChange();
    EXPECT_FALSE(link.IsReceiverConnected());
    EXPECT_EQ(arrived.count(), 0);
}

TEST_F(DeviceLinkTest, OtherIdsInTheSettingsLeaveThisReceiverAlone) {
    settings.ProductId = 0x0002;
    link.HandleDeviceChange();
    EXPECT_FALSE(link.IsReceiverConnected());
    // Back to the product id of the emulated receiver. The settings are read again at the next
    // device change, so no restart is needed.
    settings.ProductId = 0x0001;
    link.HandleDeviceChange();
    EXPECT_TRUE(link.IsReceiverConnected());
}

TEST_F(DeviceLinkTest, ArrivalForgetsTheOldBatteryReading) {
    Connect();
    link.HandleInputReport(QByteArray("\x05\x75\xE6\x00\x00\x00", 6));
    // Byte 2 of the report carries the reading: 0xE6 is 230. After an arrival the value is -1,
    // meaning that no reading has come yet.
    EXPECT_EQ(link.Battery().Reading(), 230);
    backend.Unplug();
    EXPECT_EQ(link.Battery().Reading(), 230) << "removal keeps the last reading";
    backend.Plug();
    EXPECT_EQ(link.Battery().Reading(), -1);
}

struct ReportCase {
    const char* What;
    QByteArray Report;
};

class DeviceLinkDroppedReports : public DeviceLinkTest,
                                 public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DeviceLinkDroppedReports, AreIgnored) {
    // Connected first, so that the form of the report is the one reason left for dropping it.
    Connect();
    link.HandleInputReport(GetParam().Report);
    EXPECT_EQ(link.Battery().Reading(), -1) << GetParam().What;
}

// All three carry 0xE6 where the reading belongs, so accepting one would show up as 230 instead of
// -1. Each has a single defect: the id, one byte too few or one too many.
INSTANTIATE_TEST_SUITE_P(
    Reports, DeviceLinkDroppedReports,
    ::testing::Values(ReportCase{"report id 4", QByteArray("\x04\x75\xE6\x00\x00\x00", 6)},
                      ReportCase{"too short", QByteArray("\x05\x75\xE6\x00\x00", 5)},
                      ReportCase{"too long", QByteArray("\x05\x75\xE6\x00\x00\x00\x00", 7)}));

TEST_F(DeviceLinkTest, ReportsBeforeStartUpOrWithoutReceiverAreIgnored) {
    const QByteArray battery("\x05\x75\xE6\x00\x00\x00", 6);
    link.HandleInputReport(battery);  // no receiver held yet
    Connect();
    // With the receiver held, the disabled events are now what makes the link ignore the same
    // report.
    context.DeviceEventsEnabled = false;
    link.HandleInputReport(battery);
    EXPECT_EQ(link.Battery().Reading(), -1);
}

class ActiveCpiLevelTest : public DeviceLinkTest {
protected:
    void Report(uint8_t level) {
        // The cast is needed because brace initialisation forbids narrowing from uint8_t to char
        // where char is signed.
        const char data[] = {5, 0x76, static_cast<char>(level), 0, 0, 0};
        link.HandleInputReport(QByteArray(data, 6));
    }
    // Reads the file instead of the settings object, so it shows that the level was really saved.
    std::string StoredLevel() { return ReadIniString(files.CurrentDpiIni, "Setting", "DPI"); }
};

TEST_F(ActiveCpiLevelTest, GoesIntoTheDeviceProfileAndCurrentDpi) {
    Connect();
    Report(4);
    EXPECT_EQ(bank.Device().SelectedCpiLevel(), 4);
    EXPECT_EQ(settings.ActiveCpiLevel, 4);
    EXPECT_EQ(StoredLevel(), "4");
    EXPECT_EQ(Levels(), std::vector<int>{4});
    EXPECT_EQ(ParseProfileFile(store.ProfilePath(0))->SelectedCpiLevel(), 2)
        << "the profile file is not rewritten";
}

TEST_F(ActiveCpiLevelTest, ChangesTheDeviceProfileWhicheverProfileIsShown) {
    Connect();
    store.SelectProfile(2);
    Report(5);
    // The device profile is number 0 here. It takes the new level although profile 2 is on show,
    // and profile 2 keeps its default level 2.
    EXPECT_EQ(bank.Profiles[0].SelectedCpiLevel(), 5);
    EXPECT_EQ(bank.Profiles[2].SelectedCpiLevel(), 2);
    EXPECT_EQ(Levels(), std::vector<int>{5});
}

TEST_F(ActiveCpiLevelTest, IgnoredWhileBusyOutOfRangeOrUnchanged) {
    Connect();
    {
        // Holds the busy state until the block ends, so Report(3) falls inside it and the later
        // reports do not.
        ProfileBusy busy(bank.Busy);
        Report(3);
    }
    // Levels run from 0 to 5, so 6 is the first value out of range.
    Report(6);
    Report(7);
    EXPECT_EQ(settings.ActiveCpiLevel, -1);
    EXPECT_EQ(StoredLevel(), "-1");
    Report(1);
    EXPECT_EQ(Levels(), std::vector<int>{1});
    bank.Device().SetSelectedCpiLevel(3);  // edited on the page since
    // The report is compared with the last known active level, 1, and not with the profile's 3.
    // Otherwise a repeated report would undo the edit.
    Report(1);
    EXPECT_EQ(bank.Device().SelectedCpiLevel(), 3) << "the same level again is ignored";
    EXPECT_EQ(Levels(), std::vector<int>{1});
}

TEST_F(ActiveCpiLevelTest, AnAppliedLevelIsTheMousesFromThenOn) {
    Connect();
    Report(0);
    bank.Device().SetSelectedCpiLevel(3);  // chosen on the page, then Apply
    ASSERT_TRUE(SendCurrent().Complete);
    // A completed send updates the active level by itself, without waiting for a report from the
    // mouse.
    EXPECT_EQ(settings.ActiveCpiLevel, 3);
    EXPECT_EQ(StoredLevel(), "3");
    // Reloading must bring back 3, the applied level, and not the 0 reported earlier.
    store.LoadProfiles(kAllProfiles);  // the window hidden and shown again
    EXPECT_EQ(bank.Device().SelectedCpiLevel(), 3) << "not the level the mouse left behind";
}

TEST_F(ActiveCpiLevelTest, AnApplyThatFailedLeavesTheLevelTheMouseHad) {
    Connect();
    Report(0);
    bank.Device().SetSelectedCpiLevel(3);
    // The six level definitions are acknowledged, level 3 among them, but the lighting command is
    // not. The closing command that selects level 3 is therefore not reached, and the known level
    // stays 0.
    backend.SetAckMode(EmulatedBackend::AckMode::Only, {command::kCpiLevel});
    ASSERT_FALSE(SendCurrent().Complete);
    EXPECT_EQ(settings.ActiveCpiLevel, 0);
    EXPECT_EQ(StoredLevel(), "0");
}

constexpr int kReportWithinMs = 20;

TEST_F(ActiveCpiLevelTest, ReportFromTheEmulatedMouseArrivesThroughTheBackend) {
    Connect();
    backend.SendActiveCpiLevel(0);
    // The report is delivered through the event loop, which has to run before the results can be
    // checked.
    test::Pump(kReportWithinMs);
    EXPECT_EQ(settings.ActiveCpiLevel, 0);
    EXPECT_EQ(bank.Device().SelectedCpiLevel(), 0);
}

}  // namespace
}  // namespace vantrel
