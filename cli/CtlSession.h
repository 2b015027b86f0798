#pragma once

// What every vantrel-ctl command works on, and the errors commands report.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CtlCommands.h"
#include "session/Session.h"

namespace vantrel {

struct CtlOptions {
    std::optional<std::filesystem::path> Home;
    bool Simulate = false;
    std::string SimulatorSocket;  // empty: no control socket
    bool Trace = false;
    bool Version = false;  // print the version instead of running a command
};

// Wrong use of the command line: exit code 2.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The command could not be carried out: exit code 1.
class CommandError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program's session with the settings and the five profiles loaded (and repaired) as the
// program does at start-up, and what the command line asked for. The desktop's pointer settings
// are left alone: they belong to the desktop program.
struct CtlSession {
    CtlOptions Options;
    CtlEnvironment Environment;
    Session Program;
    const AppPaths& Paths = Program.Paths();
    AppSettings& Settings = Program.Settings();
    ProfileBank& Bank = Program.Bank();
    ProfileStore& Store = Program.Store();

    CtlSession(CtlOptions options, const AppPaths& paths, CtlEnvironment environment = {});
};

using CtlArgs = std::vector<std::string>;

// The receiver found and settled, the link traced when asked; throws CommandError naming what is
// missing.
void ConnectReceiver(CtlSession& s, std::ostream& out);

// "1".."5" to 1..5; anything else is a usage error.
int ParseProfileNumber(const std::string& text);

void ProfilesCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ShowCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ExportCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ImportCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ResetCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void DevicesCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ApplyCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void StatusCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void MacrosCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void SetCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void AutostartCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void ProfileCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);
void CpiCommand(CtlSession& s, const CtlArgs& args, std::ostream& out);

// Commands on the state folder's files alone, with no profile loaded.
void RulesCommand(const AppPaths& paths, const CtlArgs& args, std::ostream& out);
void FocusCommand(const AppPaths& paths, const CtlArgs& args, std::ostream& out);

// The same commands answered by the running program over the session bus.
class RunningProgram;
void ProfileOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out);
void CpiOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out);
void StatusOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out);

constexpr int kDefaultStatusWaitMs = 1500;
struct StatusRequest {
    bool Json = false;
    int WaitMs = kDefaultStatusWaitMs;
};
// status [--json] [--wait MS]; throws UsageError.
StatusRequest ParseStatusRequest(const CtlArgs& args);

}  // namespace vantrel
