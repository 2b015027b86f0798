/*
 * Plays focus changes, hand choices and busy times to a ProfileFollower on a made-up clock and
 * checks which profiles it asks to send, and when. In the table test RunRow hands over a row's
 * events, calls Poll on each tick and reports the end of a send with SendFinished; the list of
 * sends is then compared with the row. The tests after the table make the same calls directly, in
 * the order rules, focus, Poll, SendFinished.
 */
#include "core/rules/ProfileFollower.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The profile the follower starts with and returns to when no rule fits; no rule in Rules() leads
// to it.
constexpr int kUser = 0;
constexpr int kGameProfile = 2;
constexpr int kBrowserProfile = 1;
constexpr int kHandProfile = 4;
constexpr int64_t kOwnPid = 999;
// RunRow looks for events with exactly the current time, so each At in a row must be a multiple of
// this and no later than kEnd. Others would be passed over silently.
constexpr FollowerClock kTick = 10;
constexpr FollowerClock kApplyMs = 400;
constexpr FollowerClock kEnd = 5000;

FocusedWindow App(const std::string& appId, const std::string& title = "") {
    return {.AppId = appId, .Title = title.empty() ? appId : title, .Pid = 100};
}
const FocusedWindow kGame = App("game");
const FocusedWindow kGameLauncher = App("game-launcher");
const FocusedWindow kBrowser = App("browser");
const FocusedWindow kTerminal = App("terminal");
const FocusedWindow kEditor = App("editor");
const FocusedWindow kOwnWindow{.AppId = "vantrel", .Title = "Vantrel", .Pid = kOwnPid};
// With no class and no title, the process id is what marks this window as the application's own.
const FocusedWindow kOwnMenu{.AppId = "", .Title = "", .Pid = kOwnPid};
const FocusedWindow kPanel{.AppId = "plasmashell", .Role = WindowRole::Shell};

RuleSet Rules() {
    RuleSet rules;
    // The launcher's class starts like the game's: an equals rule keeps it out.
    rules.Rules = {{.Field = RuleField::AppId,
                    .Match = RuleMatch::Equals,
                    .Pattern = "game",
                    .Profile = kGameProfile},
                   {.Field = RuleField::AppId,
                    .Match = RuleMatch::Equals,
                    .Pattern = "browser",
                    .Profile = kBrowserProfile}};
    return rules;
}

enum class Kind { Focus, Hand, BusyFrom, BusyUntil, SwitchOff };

struct Event {
    FollowerClock At;
    Kind What;
    FocusedWindow Window = {};
    int Profile = 0;
};

// At is the tick on which Poll handed out the send, not the one on which it ended.
struct Sent {
    FollowerClock At;
    int Profile;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by argument type and uses it to print the lists when a row fails.
void PrintTo(const Sent& sent, std::ostream* out) {
    *out << "profile " << sent.Profile << " at " << sent.At;
}

struct Row {
    const char* Name;
    std::vector<Event> Events;
    std::vector<Sent> Expected;
    std::set<int> Failing = {};  // which sends (counted from 0) the mouse does not take
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.Name;
}

// Runs the events on a clock ticking every kTick ms; every send takes kApplyMs.
std::vector<Sent> RunRow(const Row& row) {
    ProfileFollower follower(kUser, FollowerOptions{.DebounceMs = 300, .OwnPid = kOwnPid});
    follower.SetRules(Rules());
    std::vector<Sent> sent;
    std::optional<FollowerClock> sendingUntil;
    bool otherBusy = false;
    // The order within a tick matters: events first, then the end of a running send, then Poll. So
    // a focus change counts from its own tick, and a switch that had to wait can start on the tick
    // the last send ends.
    for (FollowerClock now = 0; now <= kEnd; now += kTick) {
        for (const Event& e : row.Events) {
            if (e.At != now) {
                continue;
            }
            switch (e.What) {
                case Kind::Focus:
                    follower.FocusChanged(e.Window, now);
                    break;
                case Kind::Hand:
                    follower.ChosenByHand(e.Profile);
                    break;
                case Kind::BusyFrom:
                    otherBusy = true;
                    break;
                case Kind::BusyUntil:
                    otherBusy = false;
                    break;
                case Kind::SwitchOff: {
                    // The rules stay and only the flag changes. The row expects the user's profile
                    // on this very tick, at 1000, without the 300 ms wait.
                    RuleSet off = Rules();
                    off.Enabled = false;
                    follower.SetRules(off);
                    break;
                }
            }
        }
        if (sendingUntil && now >= *sendingUntil) {
            sendingUntil.reset();
            // The send that ends is the newest in the list, so its index is the size less one:
            // after the first send that is 0, the number a row puts in Failing.
            follower.SendFinished(!row.Failing.contains(static_cast<int>(sent.size()) - 1));
        }
        // Poll is also called while a send runs, and otherBusy tells only of other sends, so the
        // follower itself must hold back. A send handed out too early would land in the list and
        // fail the row.
        if (auto send = follower.Poll(now, otherBusy)) {
            sent.push_back({now, send->Profile});
            sendingUntil = now + kApplyMs;
        }
    }
    return sent;
}

class FollowerTableTest : public ::testing::TestWithParam<Row> {};

TEST_P(FollowerTableTest, SendsWhatTheRowExpects) {
    EXPECT_EQ(RunRow(GetParam()), GetParam().Expected);
}

// A send is due 300 ms after focus moves to another application: in the first row the game comes
// at 240, so 540. A new title in the same application does not restart the wait. The browser
// focused at 500, during the send from 300 to 700, is due at 800. A switch due at 300 but held by
// another send goes out when that ends, at 600. After the failed send at 300 nothing is tried
// again until the terminal, focused at 2000, brings the user's profile at 2300.
INSTANTIATE_TEST_SUITE_P(
    Troubles, FollowerTableTest,
    ::testing::Values(
        Row{"AltTabThroughFiveWindowsCostsOneApply",
            {{0, Kind::Focus, kBrowser},
             {80, Kind::Focus, kEditor},
             {160, Kind::Focus, kTerminal},
             {200, Kind::Focus, kBrowser},
             {240, Kind::Focus, kGame}},
            {{540, kGameProfile}}},
        Row{"AltTabOutAndBackBeforeItSettlesSendsNothing",
            {{0, Kind::Focus, kTerminal}, {100, Kind::Focus, kGame}, {200, Kind::Focus, kTerminal}},
            {}},
        Row{"TheProfileOnTheMouseIsNeverSentAgain",
            {{0, Kind::Focus, kGame},
             {1000, Kind::Focus, App("game", "second window")},
             {1500, Kind::Focus, kTerminal},
             {2500, Kind::Focus, kEditor}},
            {{300, kGameProfile}, {1800, kUser}}},
        Row{"OwnWindowsMenusAndTheShellSwitchNothing",
            {{0, Kind::Focus, kGame},
             {100, Kind::Focus, kOwnWindow},
             {1000, Kind::Focus, kOwnMenu},
             {1500, Kind::Focus, kPanel},
             {2000, Kind::Focus, kGame}},
            {{300, kGameProfile}}},
        Row{"NoRuleBringsTheUsersProfileBack",
            {{0, Kind::Focus, kGame}, {1000, Kind::Focus, kTerminal}},
            {{300, kGameProfile}, {1300, kUser}}},
        Row{"ATitleChangingAllTheTimeDoesNotHoldTheSwitchBack",
            {{0, Kind::Focus, kGame},
             {100, Kind::Focus, App("game", "60 fps")},
             {200, Kind::Focus, App("game", "59 fps")},
             {290, Kind::Focus, App("game", "61 fps")},
             {380, Kind::Focus, App("game", "60 fps")}},
            {{300, kGameProfile}}},
        Row{"TheLauncherIsNotTakenForTheGame",
            {{0, Kind::Focus, kGameLauncher}, {1000, Kind::Focus, kGame}},
            {{1300, kGameProfile}}},
        Row{"AHandChoiceHoldsUntilFocusMovesToAnotherApplication",
            {{0, Kind::Focus, kGame},
             {900, Kind::Focus, kOwnWindow},
             {1000, Kind::Hand, {}, kHandProfile},
             {1500, Kind::Focus, App("game", "another level")},
             {2000, Kind::Focus, kTerminal},
             {3000, Kind::Focus, kGame}},
            // The terminal has no rule: the hand choice is the user's own profile now.
            {{300, kGameProfile}, {3300, kGameProfile}}},
        Row{"FocusMovingDuringASendLeavesOneFinalTarget",
            {{0, Kind::Focus, kGame},
             {350, Kind::Focus, kBrowser},
             {400, Kind::Focus, kTerminal},
             {450, Kind::Focus, kEditor},
             {500, Kind::Focus, kBrowser}},
            {{300, kGameProfile}, {800, kBrowserProfile}}},
        Row{"FocusBackOnTheSentApplicationDuringASendSendsNothingMore",
            {{0, Kind::Focus, kGame}, {350, Kind::Focus, kTerminal}, {450, Kind::Focus, kGame}},
            {{300, kGameProfile}}},
        Row{"AnotherSendRunningHoldsTheSwitchBack",
            {{0, Kind::Focus, kGame}, {100, Kind::BusyFrom}, {600, Kind::BusyUntil}},
            {{600, kGameProfile}}},
        Row{"SwitchedOffTheUsersProfileComesBack",
            {{0, Kind::Focus, kGame}, {1000, Kind::SwitchOff}, {2000, Kind::Focus, kBrowser}},
            {{300, kGameProfile}, {1000, kUser}}},
        Row{"AFailedSendIsNotRepeatedUntilFocusMoves",
            {{0, Kind::Focus, kGame}, {2000, Kind::Focus, kTerminal}},
            {{300, kGameProfile}, {2300, kUser}},
            {0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProfileFollowerTest, AProfileSentAgainAfterAReconnectIsFollowedByTheRulesAgain) {
    ProfileFollower follower(kUser);
    follower.SetRules(Rules());
    follower.FocusChanged(kGame, 0);
    // The second value tells whether the rule's pointer settings go along. The brackets around the
    // braces keep the macro from splitting its arguments at the comma.
    ASSERT_EQ(follower.Poll(1000, false), (FollowerSend{kGameProfile, false}));
    follower.SendFinished(true);
    // Tells the follower that the mouse is back on the user's profile. The game's profile is then
    // due again although focus has not moved.
    follower.MouseHolds(kUser);
    EXPECT_EQ(follower.Poll(1100, false), (FollowerSend{kGameProfile, false}));
}

TEST(ProfileFollowerTest, ARulesPointerSettingsAreUndoneOnTheWayBack) {
    RuleSet rules = Rules();
    rules.Rules[0].IncludePointer = true;
    ProfileFollower follower(kUser);
    follower.SetRules(rules);
    follower.FocusChanged(kGame, 0);
    EXPECT_EQ(follower.Poll(1000, false), (FollowerSend{kGameProfile, true}));
    follower.SendFinished(true);
    EXPECT_TRUE(follower.Following());
    follower.FocusChanged(kTerminal, 2000);
    EXPECT_EQ(follower.Poll(2100, false), std::nullopt) << "still settling";
    // 2000 plus a wait of 300. No options are passed in this test, so it also pins the default
    // wait.
    EXPECT_EQ(follower.NextDue(), 2300);
    EXPECT_EQ(follower.Poll(2300, false), (FollowerSend{kUser, true}));
    follower.SendFinished(true);
    EXPECT_FALSE(follower.Following());
    EXPECT_EQ(follower.NextDue(), std::nullopt);
}

}  // namespace
}  // namespace vantrel
