/*
 * Drives a FocusFollower against an emulated mouse, with a fake focus source in place of the
 * desktop, and reads the outcome from the report rate the mouse holds. The fixture connects the
 * mouse, applies the user's profile and hands the source to the follower, so a test only saves
 * rules and emits focus changes. Followed changes arrive through the event loop after a debounce:
 * tests wait for the expected rate, or for three debounce times where nothing should happen.
 */
#include "session/FocusFollower.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "core/common/FileIo.h"
#include "core/rules/RulesFile.h"
#include "support/DeviceFixture.h"

namespace vantrel {
namespace {

constexpr int kRuleProfile = 2;
constexpr uint8_t kRuleRate = 1;  // 250 reports a second
constexpr int kDebounceMs = 30;
// An upper bound: a wait ends as soon as its condition holds, so only a failing test takes this
// long.
constexpr int kWaitMs = 10000;

class FakeFocusSource : public FocusSource {
public:
    void Start() override { started = true; }
    FocusSourceStatus Status() const override { return {"fake", true, {}}; }
    // Every window gets the same Pid, so only AppId tells two of them apart.
    void Focus(const std::string& appId) {
        emit FocusChanged(FocusedWindow{.AppId = appId, .Pid = 1});
    }
    bool started = false;
};

RuleSet GameRule() {
    RuleSet rules;
    rules.Rules = {{.Field = RuleField::AppId, .Pattern = "game", .Profile = kRuleProfile}};
    return rules;
}

class FocusFollowerTest : public test::DeviceFixture {
protected:
    std::filesystem::path rulesFile = home.Path() / "focus-rules.ini";
    std::unique_ptr<FocusFollower> follower;
    // Not owning: the follower owns the source after SetUp, so this is good only as long as the
    // follower keeps it.
    FakeFocusSource* source = nullptr;

    void SetUp() override {
        DeviceFixture::SetUp();
        // The rate marks the rule's profile, so it has to be set before any test compares rates.
        bank.Profiles[kRuleProfile].SetReportRate(kRuleRate);
        Connect();
        ASSERT_TRUE(session.ApplyProfile(DeviceProfileUpdate::MakeCurrent).Complete);
        follower = std::make_unique<FocusFollower>(session, rulesFile,
                                                   FollowerOptions{.DebounceMs = kDebounceMs});
        auto owned = std::make_unique<FakeFocusSource>();
        source = owned.get();
        follower->UseSource(std::move(owned));
    }

    uint8_t MouseRate() const { return backend.Mouse().State().ReportRate; }
    // Runs the event loop while it waits, which lets the debounce timer and file notices through;
    // gives false on a timeout.
    bool WaitForRate(uint8_t rate) {
        return QTest::qWaitFor([&] { return MouseRate() == rate; }, kWaitMs);
    }
};

TEST_F(FocusFollowerTest,
       FocusOnARulesApplicationPutsItsProfileOnTheMouseAndLeavingBringsTheUsers) {
    const uint8_t userRate = MouseRate();
    // With equal rates the waits below would succeed at once and prove nothing.
    ASSERT_NE(userRate, kRuleRate);
    ASSERT_TRUE(source->started);
    ASSERT_TRUE(follower->SaveRules(GameRule()));
    QSignalSpy followed(follower.get(), &FocusFollower::Followed);

    source->Focus("game");
    ASSERT_TRUE(WaitForRate(kRuleRate));
    EXPECT_EQ(follower->FollowedProfile(), kRuleProfile);
    // The rule's profile is on the mouse, yet the device profile number still names the user's.
    EXPECT_EQ(bank.Index.Device, 0);

    source->Focus("editor");
    ASSERT_TRUE(WaitForRate(userRate));
    EXPECT_EQ(follower->FollowedProfile(), std::nullopt);
    EXPECT_GE(followed.size(), 2);
    // The newest application comes first, and the two focus changes leave two entries.
    EXPECT_EQ(follower->Recent().front().AppId, "editor");
    EXPECT_EQ(follower->Recent().size(), 2u);
}

TEST_F(FocusFollowerTest, RulesWrittenByAnotherProgramAreFollowedWithoutARestart) {
    // Focus comes before the rule and is not repeated, so the new rule has to be tried on the
    // application already in front.
    source->Focus("game");
    QTest::qWait(kDebounceMs * 3);
    ASSERT_NE(MouseRate(), kRuleRate) << "no rule yet";
    std::error_code error;
    // Written past the follower, which can learn of it only from the file itself.
    ASSERT_TRUE(SaveRulesFile(rulesFile, GameRule(), error));
    ASSERT_TRUE(WaitForRate(kRuleRate));
    EXPECT_EQ(follower->Rules(), GameRule());
}

TEST_F(FocusFollowerTest, ADamagedRulesFileIsReportedAndNothingFollows) {
    ASSERT_TRUE(AtomicWriteFile(rulesFile, std::string_view("[Rule1]\nField=colour\n")));
    QSignalSpy changed(follower.get(), &FocusFollower::RulesChanged);
    ASSERT_TRUE(changed.wait(kWaitMs));
    EXPECT_FALSE(follower->RulesProblem().empty());
    // Any later write in the folder (config.ini here) leaves the report in place.
    ASSERT_TRUE(AtomicWriteFile(home.Path() / "config.ini", std::string_view("[Setting]\n")));
    QTest::qWait(kDebounceMs * 3);
    EXPECT_FALSE(follower->RulesProblem().empty());
    EXPECT_TRUE(follower->Rules().Rules.empty());
    source->Focus("game");
    QTest::qWait(kDebounceMs * 3);
    EXPECT_NE(MouseRate(), kRuleRate);
}

TEST_F(FocusFollowerTest, AProfileAppliedByHandHoldsWhileItsApplicationKeepsFocus) {
    ASSERT_TRUE(follower->SaveRules(GameRule()));
    source->Focus("game");
    ASSERT_TRUE(WaitForRate(kRuleRate));
    store.SelectProfile(1);
    ASSERT_TRUE(session.ApplyProfile(DeviceProfileUpdate::MakeCurrent).Complete);
    const uint8_t handRate = MouseRate();
    // If profile 1 had the rule's rate, the check after the wait could not tell the two apart.
    ASSERT_NE(handRate, kRuleRate);
    source->Focus("game");  // another window of the same application
    QTest::qWait(kDebounceMs * 3);
    EXPECT_EQ(MouseRate(), handRate);
    EXPECT_EQ(follower->FollowedProfile(), std::nullopt);
}

TEST_F(FocusFollowerTest, OnTheWayOutTheUsersOwnProfileGoesBackToTheMouse) {
    const uint8_t userRate = MouseRate();
    ASSERT_TRUE(follower->SaveRules(GameRule()));
    source->Focus("game");
    ASSERT_TRUE(WaitForRate(kRuleRate));
    follower->ReturnToUserProfile();
    // Checked without a wait: the profile must be back by the time the call returns.
    EXPECT_EQ(MouseRate(), userRate);
    EXPECT_FALSE(session.FollowingApplication());
    // Emptied so that only what the second call sends is counted.
    written.clear();
    follower->ReturnToUserProfile();
    EXPECT_TRUE(written.empty()) << "nothing to put back";
}

}  // namespace
}  // namespace vantrel
