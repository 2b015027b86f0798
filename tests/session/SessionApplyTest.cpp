#include <gtest/gtest.h>

#include "core/common/IniFile.h"
#include "support/DeviceFixture.h"

namespace vantrel {
namespace {

// A desktop that only has a pointer speed.
class SpeedOnlyDesktop : public PointerSettingsBackend {
public:
    // Starts at a value no test applies, so finding 14 or 7 later shows that it was written.
    std::optional<int> Speed = 1;
    bool BusyWhenWritten = false;
    // Must be set before a speed is written, because WriteSpeed reads through it.
    const ProfileBank* Bank = nullptr;

    std::optional<std::array<int, 3>> ReadAcceleration() override { return std::nullopt; }
    void WriteAcceleration(const std::array<int, 3>&) override {}
    std::optional<int> ReadSpeed() override { return Speed; }
    void WriteSpeed(int speed) override {
        Speed = speed;
        // Noted during the call, since the flag is down again once ApplyProfile returns.
        BusyWhenWritten = Bank->Busy;
    }
    std::optional<int> ReadWheelLines() override { return std::nullopt; }
    void WriteWheelLines(int) override {}
    std::optional<int> ReadTrails() override { return std::nullopt; }
    void WriteTrails(int) override {}
    std::optional<int> ReadDoubleClickTime() override { return std::nullopt; }
    void WriteDoubleClickTime(int) override {}
};

class SessionApplyTest : public test::DeviceFixture {
protected:
    SpeedOnlyDesktop* desktop = nullptr;

    void SetUp() override {
        DeviceFixture::SetUp();
        auto owned = std::make_unique<SpeedOnlyDesktop>();
        desktop = owned.get();
        desktop->Bank = &bank;
        session.UsePointerSettings(std::move(owned));
    }
};

TEST_F(SessionApplyTest, SavesTheFilesAndThePointerThenSendsWhileDeviceEventsWait) {
    settings.DpiIndicator = 1;
    Connect();
    store.SelectProfile(3);
    bank.Current().SetReportRate(8);
    bank.Current().SetPointerSpeed(14);
    bool busyWhileSending = false;
    // Looks at the bank at the moment the link turns busy; after the apply it would be too late to
    // see the flag.
    QObject::connect(&link, &DeviceLink::BusyChanged, [&](bool busy) {
        if (busy) {
            busyWhileSending = bank.Busy;
        }
    });
    const ApplyResult result = session.ApplyProfile(DeviceProfileUpdate::MakeCurrent);
    EXPECT_TRUE(result.Complete);
    EXPECT_TRUE(busyWhileSending) << "a level reported mid-apply must not change the profile";
    EXPECT_TRUE(desktop->BusyWhenWritten);
    EXPECT_FALSE(bank.Busy);
    EXPECT_EQ(bank.Index.Device, 3);
    EXPECT_EQ(ReadIniString(files.ConfigIni, "Setting", "CurrentProfile"), "3");
    EXPECT_EQ(ReadIniString(files.ConfigIni, "Setting", "DPI Indicator"), "1");
    // Parsed back from the file, as the bank in memory would show 8 even if nothing had been
    // saved.
    EXPECT_EQ(ParseProfileFile(store.ProfilePath(3))->ReportRate(), 8);
    EXPECT_EQ(desktop->Speed, 14);
    EXPECT_EQ(backend.Mouse().State().ReportRate, 8);
}

TEST_F(SessionApplyTest, WithoutAReceiverTheFilesAndPointerAreStillSet) {
    backend.Unplug();
    link.HandleDeviceChange();
    store.SelectProfile(1);
    bank.Current().SetPointerSpeed(7);
    const ApplyResult result = session.ApplyProfile(DeviceProfileUpdate::MakeCurrent);
    EXPECT_FALSE(result.Complete);
    // The failure concerns the send alone; the file and speed checks below still hold.
    EXPECT_EQ(result.FailedAs, CommandResult::NoReceiver);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(ReadIniString(files.ConfigIni, "Setting", "CurrentProfile"), "1");
    EXPECT_EQ(desktop->Speed, 7);
    // Busy goes up once and comes down again even though nothing could be sent.
    EXPECT_EQ(Busy(), (std::vector<bool>{true, false}));
}

TEST_F(SessionApplyTest, WithoutUpdatingTheDeviceProfileTheMouseKeepsItsNumber) {
    Connect();
    store.SelectProfile(2);
    ASSERT_TRUE(session.ApplyProfile(DeviceProfileUpdate::Keep).Complete);
    EXPECT_EQ(bank.Index.Device, 0);
    // Rules out only the number 2; the key may hold another value or none.
    EXPECT_NE(ReadIniString(files.ConfigIni, "Setting", "CurrentProfile"), "2");
}

}  // namespace
}  // namespace vantrel
