/*
 * Sends a rule's profile to the emulated mouse straight through the session, with no follower, and
 * checks what is sent, what is left alone and when sending only the differences no longer
 * suffices. The fixture makes the profiles distinct and applies profile 0, which gives later sends
 * a known starting point. Tests compare the number of commands written with a whole sequence, and
 * the mouse's state after both ways of sending.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "support/DeviceFixture.h"
#include "support/DistinctProfiles.h"

namespace vantrel {
namespace {

constexpr int kUserProfile = 0;
constexpr int kRuleProfile = 2;
constexpr uint8_t kRuleRate = 1;
constexpr int kRuleLevel = 3;

// What the mouse holds, without the count of commands that brought it there.
std::string Holding(const EmulatedBackend& backend) {
    static const std::regex count("\"commands\": [0-9]+");
    return std::regex_replace(backend.Mouse().StateJson(), count, "");
}

// Maps each file's path to its write time, so a file created, removed or rewritten in between
// makes two results unequal.
std::map<std::string, std::filesystem::file_time_type> FileTimes(
    const std::filesystem::path& home) {
    std::map<std::string, std::filesystem::file_time_type> times;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (entry.is_regular_file()) {
            times[entry.path().string()] = entry.last_write_time();
        }
    }
    return times;
}

class FollowedProfileTest : public test::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        test::MakeProfilesDistinct(bank, 5);
        // These values go in after MakeProfilesDistinct, which would otherwise be free to
        // overwrite them.
        MouseProfile& rule = bank.Profiles[kRuleProfile];
        rule.SetReportRate(kRuleRate);
        rule.SetSelectedCpiLevel(kRuleLevel);
        // The same slot content now sits at place 1 in the rule's profile and at place 2 in the
        // user's.
        rule.SetSlot(1, bank.Profiles[kUserProfile].Slot(2));
        Connect();
        store.SelectProfile(kUserProfile);
        ASSERT_TRUE(session.ApplyProfile(DeviceProfileUpdate::MakeCurrent).Complete);
    }
};

TEST_F(FollowedProfileTest, OnlyWhatDiffersIsSentAndTheMouseEndsAsAfterAWholeSend) {
    const std::size_t whole = BuildProfileSequence(bank.Profiles[kRuleProfile], 0).size();
    written.clear();
    ASSERT_TRUE(session.SendFollowedProfile(kRuleProfile, false).Complete);
    // Taken before the whole send further down, which adds its own commands to the same list.
    const std::size_t changed = written.size();
    EXPECT_LT(changed, whole);
    EXPECT_EQ(WrittenCommands().back(),
              BuildCpiLevelCommand(bank.Profiles[kRuleProfile], kRuleLevel, 0))
        << "the closing level is always sent";
    const std::string afterChanges = Holding(backend);

    // Sends the full profile over the partial one. Had a differing setting been missed, the
    // mouse's state would move here.
    ASSERT_TRUE(link.SendProfile(bank.Profiles[kRuleProfile], settings.DpiIndicator).Complete);
    EXPECT_EQ(Holding(backend), afterChanges);
    EXPECT_EQ(session.FollowingApplication(), true);
}

TEST_F(FollowedProfileTest, WritesNoFileAndLeavesTheUsersProfilesAndPointerAlone) {
    // Read after SetUp has applied a profile, so the files that apply wrote do not count as
    // changes.
    const auto before = FileTimes(home.Path());
    const ProfileIndexes indexes = bank.Index;
    QSignalSpy sent(&session, &Session::FollowedProfileSent);
    QSignalSpy applied(&session, &Session::ApplyFinished);
    ASSERT_TRUE(session.SendFollowedProfile(kRuleProfile, false).Complete);
    // The mouse chooses a level of the rule's profile with its own button.
    const int userLevel = settings.ActiveCpiLevel;
    // The length is given because the report holds zero bytes, at which a plain C string would
    // end.
    link.HandleInputReport(QByteArray("\x05\x76\x01\x00\x00\x00", 6));
    // While a rule's profile is on the mouse, a level chosen there goes to the context and not to
    // the settings.
    EXPECT_EQ(context.TransientCpiLevel, 1);
    EXPECT_EQ(settings.ActiveCpiLevel, userLevel) << "the user's level is kept apart";
    EXPECT_TRUE(store.MatchesFiles()) << "so sending the profile again after a reconnect is not "
                                         "taken for unapplied changes";
    ASSERT_TRUE(session.SendFollowedProfile(kUserProfile, false).Complete);

    EXPECT_EQ(FileTimes(home.Path()), before);
    EXPECT_EQ(bank.Index.Current, indexes.Current);
    EXPECT_EQ(bank.Index.Device, indexes.Device);
    EXPECT_EQ(Levels(), std::vector<int>{}) << "a rule's level is not the device profile's";
    // One for the rule's profile and one for the return to the user's.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(applied.size(), 0) << "not taken for a choice made by hand";
    EXPECT_FALSE(session.FollowingApplication());
}

TEST_F(FollowedProfileTest, AnythingElseSentOrANewReceiverMeansTheWholeProfileAgain) {
    const std::size_t whole = BuildProfileSequence(bank.Profiles[kRuleProfile], 0).size();
    struct Between {
        const char* What;
        std::function<void()> Do;
    };
    // After either event the last profile sent no longer surely describes the mouse: a lone
    // command has altered it, or the receiver has been away.
    const std::vector<Between> cases = {
        {"a single level command", [&] { static_cast<void>(link.SendCpiLevel(0)); }},
        {"the receiver unplugged and back",
         [&] {
             // The link is told after each step, so it looks once while the receiver is gone and
             // once when it is back.
             backend.Unplug();
             link.HandleDeviceChange();
             backend.Plug();
             link.HandleDeviceChange();
         }},
    };
    for (const Between& between : cases) {
        between.Do();
        ASSERT_TRUE(link.IsReceiverConnected()) << between.What;
        written.clear();
        ASSERT_TRUE(session.SendFollowedProfile(kRuleProfile, false).Complete) << between.What;
        EXPECT_EQ(written.size(), whole) << between.What;
        // Puts the user's profile back, so the next case starts from the same place as the first.
        ASSERT_TRUE(session.SendFollowedProfile(kUserProfile, false).Complete);
    }
}

}  // namespace
}  // namespace vantrel
