/*
 * Runs the commands that talk to the mouse, for the most part against the emulated receiver that
 * --simulate selects. With --trace the reports appear in the output, "> " for those sent and "< "
 * for those received, so tests can check both what was sent and that nothing was. Most tests go
 * through Run. Those that must reach the emulated backend, or watch it between commands, build a
 * CtlSession and call the command functions on it. State that outlives a command is checked
 * through the files in the state folder.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "cli/CtlCommands.h"
#include "cli/CtlSession.h"
#include "core/profile/ProfileStore.h"
#include "device/emulated/EmulatedBackend.h"
#include "support/CtlFixture.h"

namespace vantrel {
namespace {

using test::TempDir;

using CtlDeviceTest = test::CtlFixture;

TEST_F(CtlDeviceTest, SimulatedApplyTracesEveryReportAndSucceeds) {
    ASSERT_EQ(Run({"--simulate", "--trace", "apply", "1"}), kCtlOk) << err;
    // The battery report may come first: it arrives while the receiver settles.
    EXPECT_EQ(out.find("> "), out.find("> 05 B2 00 09 09 00 04\n")) << out;
    // Without this check the comparison above would also hold for an empty trace, where both
    // searches return npos.
    EXPECT_NE(out.find("> "), std::string::npos) << out;
    EXPECT_NE(out.find("< 05 B2 00 09 09 00\n"), std::string::npos) << out;
    // F0 is 240, the same battery reading that the status test expects.
    EXPECT_NE(out.find("< 05 75 F0 00 00 00\n"), std::string::npos) << "the battery report";
    EXPECT_NE(out.find("> 05 31 04 04 20 00 00"), std::string::npos);
    EXPECT_NE(out.find("> 05 53 05 00 00 00 00"), std::string::npos);
    EXPECT_NE(out.find("14 commands acknowledged"), std::string::npos) << out;
}

TEST_F(CtlDeviceTest, ApplyingAnotherProfileMakesItTheDeviceProfile) {
    ASSERT_EQ(Run({"--simulate", "apply", "3"}), kCtlOk) << err;
    EXPECT_NE(out.find("Profile 3 applied"), std::string::npos) << out;
    // A separate run without --simulate, so the mark can only come from what apply saved in the
    // state folder.
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    EXPECT_NE(out.find("3  Default3              valid     on the mouse"), std::string::npos)
        << out;
}

// A command that only reads the files opens no receiver: with --simulate=SOCKET the control
// socket appears only once a command talks to the mouse.
TEST_F(CtlDeviceTest, OnlyACommandForTheMouseOpensTheEmulatedReceiversControlSocket) {
    const std::filesystem::path socket = home / "sim.sock";
    CtlOptions options;
    options.Home = home.Path();
    options.Simulate = true;
    options.SimulatorSocket = socket.string();
    const AppPaths paths = ResolveAppPaths(exe.Path(), options.Home, user);
    // Building the session must not open the receiver yet; the socket check after the two reading
    // commands depends on that.
    CtlSession session(options, paths, {exe.Path(), user});
    std::ostringstream printed;
    ProfilesCommand(session, {}, printed);
    ShowCommand(session, {"1"}, printed);
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the profiles were only read";
    // Listing devices is the first command here that needs the backend, and opening it creates the
    // socket.
    DevicesCommand(session, {}, printed);
    EXPECT_TRUE(std::filesystem::exists(socket)) << printed.str();
}

// The level byte of the last CPI-level command a trace shows: the level the mouse is left on.
int LastLevelSent(const std::string& trace) {
    // Includes the "> " so that the receiver's reply, which starts with "< 05 B2 ", is not taken
    // for a command.
    const std::string command = "> 05 B2 ";
    // An apply may send the level more than once, and the last one is what the mouse keeps, so the
    // search runs from the end.
    const std::size_t at = trace.rfind(command);
    // Reads two hex digits after the prefix: "> 05 B2 03" gives 3. Without any such command the
    // result is -1, which equals no level.
    return at == std::string::npos ? -1
                                   : std::stoi(trace.substr(at + command.size(), 2), nullptr, 16);
}

TEST_F(CtlDeviceTest, ALevelSetForTheDeviceProfileIsTheOneApplied) {
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    // Levels are stored from 0, so this older record says level 1. The level 4 set next, stored as
    // 3, must win over it when the profile is applied.
    test::WriteText(home / "currentDpi.ini", "[Setting]\nDPI=0\n");  // the mouse said level 1
    ASSERT_EQ(Run({"set", "1", "level", "4"}), kCtlOk) << err;
    ASSERT_EQ(Run({"--simulate", "--trace", "apply", "1"}), kCtlOk) << err;
    EXPECT_EQ(LastLevelSent(out), 3) << out;
    // Without a number, apply takes the profile already on the mouse. This second round shows that
    // the first one did not bring the old level back.
    ASSERT_EQ(Run({"--simulate", "--trace", "apply"}), kCtlOk) << err;
    EXPECT_EQ(LastLevelSent(out), 3) << "applied again, the level stays";
}

TEST_F(CtlDeviceTest, AnApplyWhoseFileCannotBeWrittenSendsButFails) {
    using std::filesystem::perms;
    // Creates the file and gives it a value of its own, so the comparison at the end does not
    // merely look at defaults.
    ASSERT_EQ(Run({"set", "2", "rate", "250"}), kCtlOk) << err;
    const auto file = home / "config" / "Default2.pro";
    const std::string before = test::ReadText(file);
    std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
    // The order is send, then save: the mouse has the new profile when the save fails, so the
    // message has to say both and the status is still a failure.
    EXPECT_EQ(Run({"--simulate", "--trace", "apply", "2"}), kCtlFailed);
    EXPECT_NE(err.find("profile 2 was sent to the mouse but not saved: cannot write \"" +
                       file.string() + "\": Permission denied"),
              std::string::npos)
        << err;
    EXPECT_NE(out.find("> 05 53 "), std::string::npos) << "the mouse got the profile: " << out;
    EXPECT_EQ(test::ReadText(file), before);
}

// A stream no button slot holds: the apply fails before the mouse is told anything.
TEST_F(CtlDeviceTest, ApplyRefusesAStreamTheMouseCannotTake) {
    // The limit is 40 events, so 41 is the first count too many; 255 is the largest that fits the
    // one-byte field.
    const std::vector<std::pair<uint8_t, const char*>> counts = {
        {kMaxFunctionEvents + 1, "ButtonSlots[3].EventCount is 41, allowed 0..40"},
        {255, "ButtonSlots[3].EventCount is 255, allowed 0..40"},
    };
    for (const auto& [count, message] : counts) {
        // Makes sure that profile 1 exists, since its parsed value is dereferenced on the next
        // line.
        ASSERT_EQ(Run({"profiles"}), kCtlOk);
        MouseProfile p = *ParseProfileFile(Pro(1));
        // Slot and function are copies, so each change must be written back from the inside out:
        // function into slot, slot into profile. The checksum comes last, or it would not match
        // the edited bytes.
        ButtonSlot slot = p.Slot(3);
        ButtonFunction function = slot.Function();
        function.SetSingleKey(key::kNone);
        function.SetEventCount(count);
        slot.SetFunction(function);
        p.SetSlot(3, slot);
        p.StoreChecksum();
        test::WriteBytes(Pro(1), {p.Bytes().begin(), p.Bytes().end()});

        EXPECT_EQ(Run({"--simulate", "--trace", "apply", "1"}), kCtlFailed) << out;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was sent"), std::string::npos) << err;
        // With --trace on, a sent report would print "> ", so its absence shows that the check
        // runs before the first command goes out.
        EXPECT_EQ(out.find("> "), std::string::npos) << "a report went out:\n" << out;
    }
}

TEST_F(CtlDeviceTest, ApplyWithoutAReceiverFailsAndSaysWhatItLookedFor) {
    // The real backend finds no hidraw device here (or none with these ids).
    ASSERT_EQ(Run({"profiles"}), kCtlOk);
    // Ids chosen so that a receiver plugged into the machine running the tests is not found and
    // written to.
    test::WriteText(home / "config.ini", "[Setting]\nVID=FFFE\nPID=FFFD\n");
    EXPECT_EQ(Run({"apply"}), kCtlFailed);
    EXPECT_NE(err.find("no receiver found (looking for VID FFFE, PID FFFD"), std::string::npos)
        << err;
}

// A receiver this user may not open is named with the reason, never taken for a missing one.
TEST_F(CtlDeviceTest, AReceiverThatCannotBeOpenedIsNamedWithTheReason) {
    // Pairs the access rule the emulated device reports with the explanation the user should read
    // for it.
    struct Case {
        NodeAccessRule Rule;
        const char* Reason;
    };
    const Case cases[] = {
        {NodeAccessRule::None,
         "the udev rule 70-vantrel.rules is missing or came after the "
         "receiver"},
        {NodeAccessRule::ActiveSeat,
         "the udev rule 70-vantrel.rules matched but granted "
         "nothing: no local seat session"},
    };
    for (const Case& c : cases) {
        CtlOptions options;
        options.Home = home.Path();
        options.Simulate = true;
        CtlSession session(options, ResolveAppPaths(exe.Path(), options.Home, user),
                           {exe.Path(), user});
        // Needs a session of its own, because the emulated backend has to be told to refuse before
        // the first command opens it.
        session.Program.Emulated()->SetDenyOpen(true, c.Rule);
        const std::string named = std::string("the receiver ") + EmulatedBackend::kDevicePath +
                                  " cannot be opened: " + c.Reason;
        std::ostringstream printed;
        try {
            ApplyCommand(session, {}, printed);
            // Called directly, a command reports failure by throwing CommandError, so reaching
            // this line means that apply succeeded. ADD_FAILURE does not end the test, and the
            // status and device checks still run.
            ADD_FAILURE() << "apply did not fail: " << printed.str();
        } catch (const CommandError& error) {  // exit status 1
            EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("no receiver found"), std::string::npos);
        }
        // Status treats the same refusal as something to report and does not throw. A wait of 0
        // avoids pausing for a receiver that cannot be opened.
        StatusCommand(session, {"--wait", "0"}, printed);
        EXPECT_NE(printed.str().find("Receiver:          not connected: " + named),
                  std::string::npos)
            << printed.str();
        DevicesCommand(session, {}, printed);
        EXPECT_NE(
            printed.str().find(std::string("the receiver, but you may not open it: ") + c.Reason),
            std::string::npos)
            << printed.str();
    }
}

TEST_F(CtlDeviceTest, SimulatedDevicesListsTheReceiverSignature) {
    ASSERT_EQ(Run({"--simulate", "devices"}), kCtlOk) << err;
    EXPECT_NE(out.find("1209:0001"), std::string::npos) << out;
    // These lengths match the traces above: seven bytes in a sent report, six in a received one,
    // each starting with id 05.
    EXPECT_NE(out.find("usage F1F2:F1F2, input 6 bytes (ids 5), output 7 bytes (ids 5)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the receiver"), std::string::npos);

    test::WriteText(home / "config.ini", "[Setting]\nVID=046D\nPID=C077\n");
    ASSERT_EQ(Run({"--simulate", "devices"}), kCtlOk) << err;
    // The emulated receiver takes the configured ids, so it still matches.
    EXPECT_NE(out.find("046D:C077"), std::string::npos) << out;
}

TEST_F(CtlDeviceTest, StatusReportsConnectionBatteryAndLevel) {
    // Stored from 0, so 3 has to come out as active_cpi_level 4.
    test::WriteText(home / "currentDpi.ini", "[Setting]\nDPI=3\n");
    // The battery reading arrives in a report of its own some time after connecting; the wait
    // gives it time to come in.
    ASSERT_EQ(Run({"--simulate", "status", "--json", "--wait", "500"}), kCtlOk) << err;
    // Compares the complete output, so a renamed, added or reordered field fails here.
    EXPECT_EQ(out,
              "{\"connected\": true, \"battery_reading\": 240, \"battery_picture\": 5, "
              "\"charging\": false, \"active_cpi_level\": 4}\n");
}

TEST_F(CtlDeviceTest, StatusRejectsBadOptions) {
    EXPECT_EQ(Run({"--simulate", "status", "--wait", "soon"}), kCtlUsage);
    EXPECT_EQ(Run({"--simulate", "status", "--xml"}), kCtlUsage);
    // The unknown option stands before the command, where the general options are read, and must
    // be refused there too.
    EXPECT_EQ(Run({"--frobnicate", "status"}), kCtlUsage);
    EXPECT_NE(err.find("unknown option \"--frobnicate\""), std::string::npos) << err;
}

}  // namespace
}  // namespace vantrel
