/*
 * Changes the device profile and the CPI level through DeviceActions on an emulated mouse, and
 * compares the returned status with what the mouse received and what the program now holds.
 * Arrange() first brings bank, settings and mouse to a starting point, then the action runs, then
 * the checks read the same session, bank and backend. Outcomes that fit a row are in the table
 * behind DeviceActionCases. The single tests cover what a row can't hold: signals, files, and the
 * order in which state changes, bytes go out and listeners are told.
 */
#include "session/DeviceActions.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "core/common/IniFile.h"
#include "support/DeviceFixture.h"
#include "support/DistinctProfiles.h"
#include "support/EventLoop.h"

namespace vantrel {
namespace {

constexpr int kOffLevel = 2;  // switched off in every profile of these tests
// Outside the levels 0 to 5, so it can't be mistaken for one. The emulated mouse's LastCpiLevel is
// expected to read the same value as long as no level command has arrived.
constexpr int kNothingSent = -1;

// Where the mouse and the program stand before an action.
struct Start {
    int DeviceProfile = 0;
    int Level = 0;
    bool Connected = true;
    bool Busy = false;
    bool Acknowledges = true;
    bool ImpossibleButtons = false;
};

struct ActionCase {
    const char* Name;
    Start Before;
    // A function and not a finished result, because the table is built when the tests are
    // registered, before a fixture or its DeviceActions exists.
    std::function<ActionResult(DeviceActions&)> Act;
    ActionStatus Status;
    int DeviceProfile;  // the device profile afterwards
    int MouseLevel;     // the level of the last command 178 the mouse took; kNothingSent
    // The profile sent (or begun), told by the step of its first level; none when no profile
    // was sent.
    std::optional<int> ProfileSent = std::nullopt;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in a
// failure, where it would otherwise dump the struct's bytes.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.Name;
}

// This and the next three helpers build a row's Act. They capture their argument by value, since
// the lambda runs long after the helper has returned.
auto Switch(int index) {
    return [index](DeviceActions& a) { return a.SwitchProfile(index); };
}
auto StepTo(Step step) {
    return [step](DeviceActions& a) { return a.StepProfile(step); };
}
auto Level(int level) {
    return [level](DeviceActions& a) { return a.SetCpiLevel(level); };
}
auto StepLevel(Step step) {
    return [step](DeviceActions& a) { return a.StepCpiLevel(step); };
}

class DeviceActionsTest : public test::DeviceFixture {
protected:
    DeviceActions actions{session};
    // The spies listen from construction, before Arrange() runs. A test that expects exactly one
    // signal therefore also shows that the setup, connecting included, sent none of its own.
    QSignalSpy applies{&session, &Session::ApplyFinished};
    QSignalSpy levelsSet{&session, &Session::CpiLevelSet};
    QSignalSpy selections{&session, &Session::ProfileSelected};

    // Call this before the first action. Every profile gets the same selected level, so a switch
    // ends on start.Level whichever profile it goes to: On(0, 4) with Switch(1) leaves the mouse
    // on level 4.
    void Arrange(const Start& start) {
        test::MakeProfilesDistinct(bank, kOffLevel);
        for (MouseProfile& profile : bank.Profiles) {
            profile.SetSelectedCpiLevel(static_cast<uint8_t>(start.Level));
        }
        bank.Index = {start.DeviceProfile, start.DeviceProfile};
        settings.ActiveCpiLevel = start.Level;
        if (start.ImpossibleButtons) {
            ButtonSlot slot = bank.Profiles[start.DeviceProfile].Slot(0);
            // One event above kMaxFunctionEvents makes the function too long to send. The slot
            // goes into every profile, so the refusal does not depend on which one the action
            // picks.
            ButtonFunction tooLong = slot.Function();
            tooLong.SetEventCount(kMaxFunctionEvents + 1);
            slot.SetFunction(tooLong);
            for (MouseProfile& profile : bank.Profiles) {
                profile.SetSlot(0, slot);
            }
        }
        if (start.Connected) {
            Connect();
        }
        // Set after Connect(), so a silent mouse concerns the action's own commands and not the
        // connecting.
        backend.SetAckMode(start.Acknowledges ? EmulatedBackend::AckMode::All
                                              : EmulatedBackend::AckMode::None);
        // Raised last, so that the setup above does not itself run against a bank that is taken.
        bank.Busy = start.Busy;
    }
};

// Kept apart from DeviceActionsTest so that the TEST_F tests below need no parameter.
class DeviceActionCases : public DeviceActionsTest,
                          public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DeviceActionCases, EndsAsTheTableSays) {
    const ActionCase& c = GetParam();
    Arrange(c.Before);
    const ActionResult result = c.Act(actions);
    EXPECT_EQ(result.Status, c.Status) << result.Message;
    // A message goes with every outcome but Done, and Done has none.
    EXPECT_EQ(result.Message.empty(), result.Done()) << result.Message;
    EXPECT_EQ(bank.Index.Device, c.DeviceProfile);
    const EmulatedMouseState& mouse = backend.Mouse().State();
    EXPECT_EQ(mouse.LastCpiLevel, c.MouseLevel);
    // A refusal must write nothing at all, not merely leave out the level command.
    EXPECT_EQ(written.empty(), c.MouseLevel == kNothingSent);
    if (c.ProfileSent) {
        // A sent profile is recognised by its first level: SwitchSendsTheProfile expects
        // CpiCode(3) there, the step that profile 3 alone carries.
        EXPECT_EQ(mouse.Cpi[0].Code, CpiCode(static_cast<uint8_t>(*c.ProfileSent)));
    } else {
        // Together with the check on written above, a successful level change comes to exactly one
        // write.
        EXPECT_LE(written.size(), 1u) << "a profile was sent";
    }
}

const Start kOn{};
// Fields not named keep Start's defaults: connected, free and acknowledging.
Start On(int profile, int level) {
    return {.DeviceProfile = profile, .Level = level};
}
const Start kUnplugged{.Connected = false};
const Start kBusy{.Busy = true};
// A missing acknowledgement does not undo the change. Switch(2) ends as NotAcknowledged yet with
// device profile 2, and Level(1) leaves the mouse's last level at 1.
const Start kDeaf{.Acknowledges = false};
const Start kImpossible{.DeviceProfile = 1, .ImpossibleButtons = true};

// Profiles and levels count from 0 and stepping wraps at both ends: Next from profile 4 gives 0,
// Previous from level 0 gives 5. Level steps also pass over kOffLevel, so Next from 1 gives 3,
// whereas asking for level 2 outright is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceActionCases,
    ::testing::Values(
        ActionCase{"SwitchSendsTheProfile", kOn, Switch(3), ActionStatus::Done, 3, 0, 3},
        ActionCase{"SwitchEndsOnTheProfilesLevel", On(0, 4), Switch(1), ActionStatus::Done, 1, 4,
                   1},
        ActionCase{"SwitchToTheSixthProfile", kOn, Switch(kProfileCount),
                   ActionStatus::InvalidArgument, 0, kNothingSent},
        ActionCase{"SwitchBelowTheFirst", kOn, Switch(-1), ActionStatus::InvalidArgument, 0,
                   kNothingSent},
        ActionCase{"NextProfile", On(1, 0), StepTo(Step::Next), ActionStatus::Done, 2, 0, 2},
        ActionCase{"NextAfterTheLastIsTheFirst", On(4, 0), StepTo(Step::Next), ActionStatus::Done,
                   0, 0, 0},
        ActionCase{"PreviousBeforeTheFirstIsTheLast", On(0, 0), StepTo(Step::Previous),
                   ActionStatus::Done, 4, 0, 4},
        ActionCase{"PreviousProfile", On(3, 0), StepTo(Step::Previous), ActionStatus::Done, 2, 0,
                   2},
        ActionCase{"SwitchUnplugged", kUnplugged, Switch(2), ActionStatus::NotConnected, 0,
                   kNothingSent},
        ActionCase{"SwitchWhileBusy", kBusy, Switch(2), ActionStatus::Busy, 0, kNothingSent},
        ActionCase{"SwitchUnacknowledged", kDeaf, Switch(2), ActionStatus::NotAcknowledged, 2, 0,
                   2},
        ActionCase{"SwitchToButtonsTheMouseCannotTake", kImpossible, Switch(1),
                   ActionStatus::InvalidArgument, 1, kNothingSent},
        ActionCase{"LevelPutsTheMouseOnIt", kOn, Level(3), ActionStatus::Done, 0, 3},
        ActionCase{"LevelSwitchedOff", kOn, Level(kOffLevel), ActionStatus::InvalidArgument, 0,
                   kNothingSent},
        ActionCase{"LevelSeven", kOn, Level(kCpiLevelCount), ActionStatus::InvalidArgument, 0,
                   kNothingSent},
        ActionCase{"LevelBelowTheFirst", kOn, Level(-1), ActionStatus::InvalidArgument, 0,
                   kNothingSent},
        ActionCase{"LevelUnplugged", kUnplugged, Level(1), ActionStatus::NotConnected, 0,
                   kNothingSent},
        ActionCase{"LevelWhileBusy", kBusy, Level(1), ActionStatus::Busy, 0, kNothingSent},
        ActionCase{"LevelUnacknowledged", kDeaf, Level(1), ActionStatus::NotAcknowledged, 0, 1},
        ActionCase{"NextLevelSkipsOneSwitchedOff", On(0, 1), StepLevel(Step::Next),
                   ActionStatus::Done, 0, 3},
        ActionCase{"PreviousLevelSkipsOneSwitchedOff", On(0, 3), StepLevel(Step::Previous),
                   ActionStatus::Done, 0, 1},
        ActionCase{"NextAfterTheLastLevelIsTheFirst", On(2, 5), StepLevel(Step::Next),
                   ActionStatus::Done, 2, 0},
        ActionCase{"PreviousBeforeTheFirstLevelIsTheLast", On(2, 0), StepLevel(Step::Previous),
                   ActionStatus::Done, 2, 5},
        ActionCase{"NextLevelUnplugged", kUnplugged, StepLevel(Step::Next),
                   ActionStatus::NotConnected, 0, kNothingSent},
        ActionCase{"NextLevelWhileBusy", kBusy, StepLevel(Step::Next), ActionStatus::Busy, 0,
                   kNothingSent}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DeviceActionsTest, ASwitchIsShownAndAnnouncedOnce) {
    Arrange(kOn);
    ASSERT_TRUE(actions.SwitchProfile(3).Done());
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections.at(0).at(0).toInt(), 3);
    ASSERT_EQ(applies.count(), 1);
    EXPECT_EQ(applies.at(0), (QList<QVariant>{3, true}));
    // The file takes the index as it stands, counted from 0.
    EXPECT_EQ(ReadIniString(files.ConfigIni, "Setting", "CurrentProfile"), "3");
}

// Listeners hear of the end of an apply even when the mouse stayed silent; the second argument,
// false, tells them it was not completed.
TEST_F(DeviceActionsTest, AnUnacknowledgedSwitchIsAnnouncedIncomplete) {
    Arrange(kDeaf);
    EXPECT_EQ(actions.SwitchProfile(1).Status, ActionStatus::NotAcknowledged);
    ASSERT_EQ(applies.count(), 1);
    EXPECT_EQ(applies.at(0), (QList<QVariant>{1, false}));
}

TEST_F(DeviceActionsTest, ALevelIsKeptInTheProfileItsFileAndTheLastLevelBeforeItIsSent) {
    Arrange(On(1, 0));
    struct {
        int Recorded = -1;
        int InProfile = -1;
        bool Busy = false;
    } seen;
    // Declared after seen, so it is destroyed first and cuts the connection before the variables
    // the lambda refers to are gone.
    QObject guard;
    QObject::connect(
        &link.Receiver(), &ReceiverLink::Traced, &guard, [&](char direction, const QByteArray&) {
            if (direction == kTraceWritten) {
                // Read as the bytes go out, which is what shows the order: level recorded, profile
                // changed and bank taken before the write. Left at -1, the fields would mean that
                // no write was traced.
                seen = {settings.ActiveCpiLevel, bank.Device().SelectedCpiLevel(), bank.Busy};
            }
        });
    ASSERT_TRUE(actions.SetCpiLevel(4).Done());
    EXPECT_EQ(seen.Recorded, 4);
    EXPECT_EQ(seen.InProfile, 4);
    EXPECT_TRUE(seen.Busy) << "a second change during the wait must be refused";
    EXPECT_FALSE(bank.Busy);
    EXPECT_EQ(ReadIniString(files.CurrentDpiIni, "Setting", "DPI"), "4");
    EXPECT_EQ(ParseProfileFile(store.ProfilePath(1))->SelectedCpiLevel(), 4);
    EXPECT_EQ(bank.Profiles[0].SelectedCpiLevel(), 0) << "only the device profile changes";
    ASSERT_EQ(levelsSet.count(), 1);
    EXPECT_EQ(levelsSet.at(0).at(0).toInt(), 4);
    EXPECT_EQ(actions.ActiveCpiLevel(), 4);
}

TEST_F(DeviceActionsTest, TheMousesReportOfALevelSetHereIsNoChangeOnTheMouse) {
    Arrange(kOn);
    ASSERT_TRUE(actions.SetCpiLevel(3).Done());
    backend.SendActiveCpiLevel(3);
    // That nothing arrives can't be waited for, so the loop gets a fixed turn. Level 3 is already
    // the recorded one and passes silently; level 5 differs and is reported, which shows that
    // reports do get through.
    test::Pump(50);
    EXPECT_TRUE(Levels().empty());
    backend.SendActiveCpiLevel(5);
    ASSERT_TRUE(test::WaitFor([&] { return !Levels().empty(); }));
    EXPECT_EQ(Levels(), std::vector<int>{5});
    EXPECT_EQ(levelsSet.count(), 1);
}

TEST_F(DeviceActionsTest, AChangeAskedForDuringAnApplyIsRefusedAsBusy) {
    Arrange(kOn);
    std::vector<ActionStatus> during;
    QObject guard;
    QObject::connect(&link, &DeviceLink::BusyChanged, &guard, [&](bool busy) {
        if (busy) {
            // The timer runs the calls from the event loop while SwitchProfile() is still waiting
            // for the mouse, so during is filled before it returns. Exactly three entries also
            // means the link turned busy once.
            QTimer::singleShot(0, &guard, [&] {
                during.push_back(actions.SetCpiLevel(1).Status);
                during.push_back(actions.SwitchProfile(4).Status);
                during.push_back(actions.StepProfile(Step::Next).Status);
            });
        }
    });
    ASSERT_TRUE(actions.SwitchProfile(2).Done());
    EXPECT_EQ(during, (std::vector<ActionStatus>(3, ActionStatus::Busy)));
    EXPECT_EQ(bank.Index.Device, 2);
    EXPECT_EQ(applies.count(), 1);
}

TEST_F(DeviceActionsTest, WhoeverIsToldOfAChangeMayMakeTheNextOne) {
    Arrange(kOn);
    std::vector<bool> busyWhenTold;
    QObject guard;
    // The bank must be free again before the signals go out; otherwise a listener that answers
    // with a change of its own would be refused as busy. Two entries are right because a switch
    // sends ApplyFinished and a level change CpiLevelSet, not both.
    const auto record = [&] { busyWhenTold.push_back(bank.Busy); };
    QObject::connect(&session, &Session::ApplyFinished, &guard, record);
    QObject::connect(&session, &Session::CpiLevelSet, &guard, record);
    ASSERT_TRUE(actions.SwitchProfile(1).Done());
    ASSERT_TRUE(actions.SetCpiLevel(4).Done());
    EXPECT_EQ(busyWhenTold, (std::vector<bool>{false, false}));
}

// The search for an enabled level has to end after one round instead of circling forever, and its
// failure must reach the caller before anything is written.
TEST_F(DeviceActionsTest, WithEveryLevelSwitchedOffThereIsNoNextOne) {
    Arrange(kOn);
    for (int level = 0; level < kCpiLevelCount; ++level) {
        CpiLevel cpi = bank.Device().Cpi(level);
        cpi.Enabled = false;
        bank.Device().SetCpi(level, cpi);
    }
    EXPECT_EQ(actions.StepCpiLevel(Step::Next).Status, ActionStatus::InvalidArgument);
    EXPECT_TRUE(written.empty());
}

TEST_F(DeviceActionsTest, TheActiveLevelIsTheDeviceProfilesUntilTheMouseReportsOne) {
    Arrange(On(0, 4));
    // -1 stands for no level known yet, so the answer is the device profile's selected level, 4. A
    // known level, here 1, takes precedence over it.
    settings.ActiveCpiLevel = -1;
    EXPECT_EQ(actions.ActiveCpiLevel(), 4);
    settings.ActiveCpiLevel = 1;
    EXPECT_EQ(actions.ActiveCpiLevel(), 1);
}

TEST(ActionStatusNames, EachNameLeadsBackToItsStatus) {
    const std::vector<std::pair<ActionStatus, std::string_view>> names = {
        {ActionStatus::Done, "Done"},
        {ActionStatus::NotConnected, "NotConnected"},
        {ActionStatus::Busy, "Busy"},
        {ActionStatus::InvalidArgument, "InvalidArgument"},
        {ActionStatus::NotAcknowledged, "NotAcknowledged"}};
    // A status added to the count but not to this list stops the test here, so that its name gets
    // checked in both directions.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kActionStatusCount));
    for (const auto& [status, name] : names) {
        EXPECT_EQ(ActionStatusName(status), name);
        EXPECT_EQ(ActionStatusFromName(name), status);
    }
    // An unknown name gives no status instead of falling back to one of the real ones.
    EXPECT_EQ(ActionStatusFromName("Failed"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
