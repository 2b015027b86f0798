/*
 * Runs one command line: takes the global options off the front, looks the command up in a table,
 * and answers its help or checks its argument count before any handler starts. A handler that
 * works on files gets only the resolved paths. Otherwise a running desktop program is asked, if
 * the command can use one and it is found; failing that, a session is opened that loads the
 * profiles and runs the command itself. Errors travel as exceptions to RunCtl, which turns them
 * into a message and an exit code.
 */
#include "cli/CtlCommands.h"

#include <functional>
#include <map>

#include "cli/CtlSession.h"
#include "cli/RunningProgram.h"
#include "vantrel/Version.h"

namespace vantrel {

namespace {

constexpr const char* kProgram = "vantrel-ctl";

constexpr const char* kUsage =
    "Usage: vantrel-ctl [OPTIONS] COMMAND [ARGS]\n"
    "\n"
    "Reads and edits the five mouse profiles and talks to the mouse. profile, cpi and status ask\n"
    "the running desktop program over the session bus, and the mouse directly when none runs.\n"
    "\n"
    "Commands:\n"
    "  profiles          list the five profiles and the state of their files\n"
    "  show N [--json]   show every setting of profile N (1 to 5)\n"
    "  export N FILE     write profile N to FILE\n"
    "  import FILE N     replace profile N with the profile in FILE\n"
    "  reset N|all       restore profile N, or all five, to the factory settings\n"
    "  set N KEY VALUE   change one setting of profile N (see set --help)\n"
    "  macros [show NAME]\n"
    "                    list the macro library, or the events of one macro\n"
    "  devices           list the HID devices and whether each is the receiver\n"
    "  apply [N]         write profile N (default: the one on the mouse) to the mouse\n"
    "  status [--json] [--wait MS]\n"
    "                    connection, battery and CPI level in use\n"
    "  autostart on|off|status\n"
    "                    start the desktop program in the tray when the desktop starts\n"
    "  rules list|add|remove|move|enable|disable|test\n"
    "                    the profile each application gets when its window has focus\n"
    "  focus status      the focused window and the profile it got, from the running program\n"
    "\n"
    "Options:\n"
    "  --home DIR        keep settings and profiles in DIR\n"
    "  --simulate[=SOCKET]\n"
    "                    use the built-in emulated mouse; with SOCKET, also open its control\n"
    "                    socket for vantrel-sim\n"
    "  --trace           print every report written (>) and read (<), report id first\n"
    "  --version         print the version\n"
    "  --help            show this help; COMMAND --help shows a command's help\n";

using Handler = void (*)(CtlSession&, const CtlArgs&, std::ostream&);
using BusHandler = void (*)(RunningProgram&, const CtlArgs&, std::ostream&);
using FilesHandler = void (*)(const AppPaths&, const CtlArgs&, std::ostream&);

// One row of the command table. MinArgs and MaxArgs count the words after the command name,
// options included. A row needs Run or OnFiles: when OnFiles is null, RunCtl may call Run without
// testing it.
struct Command {
    const char* Usage;
    int MinArgs;
    int MaxArgs;
    Handler Run;
    // Asks the running program instead, when one answers for the same folder.
    BusHandler OverBus = nullptr;
    // Works on the state folder alone, instead of Run: no profile is loaded.
    FilesHandler OnFiles = nullptr;
};

// rules takes a pattern and options after its sub-command.
constexpr int kMaxRulesArgs = 12;

// The bounds come from the longest and shortest forms of each command. For status, "--json --wait
// MS" makes 3; for set, "N KEY VALUE" makes 3 and "N button B FUNCTION" makes 4. The rows for
// rules and focus pass null for Run and OverBus to reach OnFiles, as the members are filled by
// position.
const std::map<std::string, Command, std::less<>> kCommands = {
    {"profiles",
     {"Usage: vantrel-ctl profiles\n"
      "Lists the five profiles: number, name, whether the file was valid, has just been created\n"
      "or was repaired with the factory profile, and which profile is on the mouse. Fails when\n"
      "a profile file could not be written.\n",
      0, 0, ProfilesCommand}},
    {"show",
     {"Usage: vantrel-ctl show N [--json]\n"
      "Shows every setting of profile N (1 to 5), as text or as JSON.\n",
      1, 2, ShowCommand}},
    {"export",
     {"Usage: vantrel-ctl export N FILE\n"
      "Writes profile N (1 to 5) to FILE, replacing FILE if it exists.\n",
      2, 2, ExportCommand}},
    {"import",
     {"Usage: vantrel-ctl import FILE N\n"
      "Checks that FILE is a valid profile and makes it profile N (1 to 5).\n",
      2, 2, ImportCommand}},
    {"reset",
     {"Usage: vantrel-ctl reset N|all\n"
      "Restores profile N (1 to 5), or all five, to the factory settings.\n",
      1, 1, ResetCommand}},
    {"set",
     {"Usage: vantrel-ctl set N KEY VALUE\n"
      "Changes one setting of profile N (1 to 5) and saves it. Keys and values:\n"
      "  rate 125|250|500|1000     level 1..6 (CPI level in use)   indicator on|off\n"
      "  colour R,G,B (levels 0..9)  breathing on|off  brightness 0..3  breath-speed 0..3\n"
      "  wake-on-motion on|off     cpiN.enabled on|off  cpiN.step 1000|2000|3000|4000|7200|10000\n"
      "  cpiN.colour R,G,B         pointer-speed 1..20  acceleration on|off\n"
      "  double-click 200..900     wheel-lines 1..10   wheel-page on|off\n"
      "  trails on|off             trails-length 1..6\n"
      "  button B FUNCTION         button 1..6 gets a function by name (Click, Copy, CPI cycle,\n"
      "                            Disable, ...) or a macro of the library by its name\n",
      3, 4, SetCommand}},
    {"macros",
     {"Usage: vantrel-ctl macros [show NAME]\n"
      "Lists the macros of the library (name, events, repeat count), or shows the key events\n"
      "of the macro NAME in order.\n",
      0, 2, MacrosCommand}},
    {"devices",
     {"Usage: vantrel-ctl [--simulate] devices\n"
      "Lists every HID device with its ids, usages, report lengths and report ids, and says\n"
      "whether it is the receiver, and if not, why not.\n",
      0, 0, DevicesCommand}},
    {"apply",
     {"Usage: vantrel-ctl [--simulate] [--trace] apply [N]\n"
      "Writes profile N (1 to 5; default: the profile on the mouse) to the mouse, command by\n"
      "command, and makes it the profile on the mouse. Fails naming the first command the\n"
      "mouse did not acknowledge.\n",
      0, 1, ApplyCommand}},
    {"status",
     {"Usage: vantrel-ctl [--simulate] status [--json] [--wait MS]\n"
      "Says whether the receiver is connected, and the battery reading and CPI level in use\n"
      "the mouse reports within MS milliseconds (default 1500). While the desktop program runs,\n"
      "it answers at once instead (MS is not used), with the profile on the mouse as well.\n",
      0, 3, StatusCommand, StatusOverBus}},
    {"profile",
     {"Usage: vantrel-ctl profile N|next|prev\n"
      "Puts profile N (1 to 5), the next or the previous one (5 wraps to 1) on the mouse, as\n"
      "choosing it and pressing Apply in the window does. Meant for a desktop shortcut: while the\n"
      "desktop program runs it does the switch, and its window shows it.\n",
      1, 1, ProfileCommand, ProfileOverBus}},
    {"cpi",
     {"Usage: vantrel-ctl cpi N|next|prev\n"
      "Puts the mouse on CPI level N (1 to 6), or on the next or previous level that is switched\n"
      "on (wrapping around), and keeps it in the profile on the mouse. Meant for a desktop\n"
      "shortcut: while the desktop program runs it does the switch.\n",
      1, 1, CpiCommand, CpiOverBus}},
    {"autostart",
     {"Usage: vantrel-ctl [--home DIR] autostart on|off|status\n"
      "Makes the desktop start vantrel in the tray when the user logs in (on), stops it (off),\n"
      "or says which it is (status). The entry is $XDG_CONFIG_HOME/autostart/\n"
      "org.vantrel.Vantrel.desktop; with --home, the program it starts uses that folder too.\n",
      1, 1, AutostartCommand}},
    {"rules",
     {"Usage: vantrel-ctl rules list\n"
      "       vantrel-ctl rules add FIELD MATCH PATTERN PROFILE [--case-sensitive] [--pointer]\n"
      "                             [--at N]\n"
      "       vantrel-ctl rules remove N\n"
      "       vantrel-ctl rules move N M\n"
      "       vantrel-ctl rules enable|disable\n"
      "       vantrel-ctl rules test [--class C] [--instance I] [--title T] [--exe PATH]\n"
      "The desktop program puts a profile on the mouse when a window gets focus: the first rule\n"
      "whose FIELD (class, instance, title or executable) matches PATTERN (equals, prefix,\n"
      "contains, or glob with * ? [a-z]) gives its PROFILE (1 to 5), without saving it; no rule:\n"
      "the profile chosen by hand. Letter case is ignored unless --case-sensitive; --pointer\n"
      "also sets the profile's pointer settings; --at N puts the rule at place N. enable and\n"
      "disable switch the following on and off. test says which rule a window gets: the one\n"
      "described, or without options the one the running program says has focus. The rules\n"
      "are kept in focus-rules.ini in the state folder; the running program follows a change\n"
      "at once.\n",
      1, kMaxRulesArgs, nullptr, nullptr, RulesCommand}},
    {"focus",
     {"Usage: vantrel-ctl focus status\n"
      "Asks the running desktop program how it learns the focused window (and what is missing\n"
      "when it cannot), which window has focus and the profile a rule put on the mouse.\n",
      1, 1, nullptr, nullptr, FocusCommand}},
};

// Looks at every argument, not just the first, so "export 2 --help" shows the help and writes no
// file of that name.
bool WantsHelp(const CtlArgs& args) {
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

// Takes the global options off the front of args.
CtlOptions TakeOptions(CtlArgs& args) {
    CtlOptions options;
    // Stops at the first word without two leading dashes, which is the command; options behind it
    // are left for the command. "--simulate status --json" leaves "status --json". The words
    // --help and -h also end the loop and stay in args, where RunCtl looks for them.
    while (!args.empty() && args.front().starts_with("--") && args.front() != "--help") {
        // A copy, because the erase below moves the remaining words down over the front one.
        const std::string option = args.front();
        args.erase(args.begin());
        if (option.starts_with("--home=")) {
            options.Home = option.substr(std::string("--home=").size());
        } else if (option == "--home") {
            // The option itself is already erased, so an empty list here means that no folder
            // followed it. Otherwise the next word is taken as the folder, whatever it looks like.
            if (args.empty()) {
                throw UsageError("--home needs a folder");
            }
            options.Home = args.front();
            args.erase(args.begin());
        } else if (option == "--simulate") {
            // The socket is accepted only in the form with an equals sign. In "--simulate status"
            // the next word has to remain the command.
            options.Simulate = true;
        } else if (option.starts_with("--simulate=")) {
            options.Simulate = true;
            options.SimulatorSocket = option.substr(std::string("--simulate=").size());
        } else if (option == "--trace") {
            options.Trace = true;
        } else if (option == "--version") {
            // Only noted here, so the options after it are still checked: "--version" followed by
            // an unknown option is a usage error.
            options.Version = true;
        } else {
            throw UsageError("unknown option \"" + option + "\" (see vantrel-ctl --help)");
        }
    }
    return options;
}

}  // namespace

// Program is set up from the member Options, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so Options has to be declared before
// Program.
CtlSession::CtlSession(CtlOptions options, const AppPaths& paths, CtlEnvironment environment)
    : Options(std::move(options)),
      Environment(std::move(environment)),
      Program(paths, SessionOptions{.Receiver = Options.Simulate ? ReceiverKind::Emulated
                                                                 : ReceiverKind::Platform,
                                    .ControlSocket = Options.SimulatorSocket,
                                    .Pointer = DesktopPointer::LeftAlone}) {
    // All the profiles are loaded whatever the command is, which is why RunCtl opens a session
    // only after the file and bus handlers have been ruled out.
    Store.LoadProfiles(kAllProfiles);
}

// Returns kCtlOk when the command ran or help was shown, kCtlUsage when the command line was
// wrong, and kCtlFailed for other exceptions derived from std::exception. Results go to out and
// complaints to err, so a caller can keep them apart.
int RunCtl(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err,
           const CtlEnvironment& env) {
    // TakeOptions erases what it reads, so it works on a copy of the caller's list.
    CtlArgs args = argsIn;
    try {
        CtlOptions options = TakeOptions(args);
        // Comes before the command is looked at: "--version status" prints the version and does
        // nothing else.
        if (options.Version) {
            out << kProgram << " " << kVersion << "\n";
            return kCtlOk;
        }
        // Help that was asked for is a result: it goes to out and succeeds. A missing command
        // shows the same text as an error, on err and with kCtlUsage. The test for empty args
        // comes first because front() needs at least one word.
        if (args.empty() || args.front() == "--help" || args.front() == "-h" ||
            args.front() == "help") {
            (args.empty() ? err : out) << kUsage;
            return args.empty() ? kCtlUsage : kCtlOk;
        }
        const std::string name = args.front();
        const CtlArgs rest(args.begin() + 1, args.end());
        const auto command = kCommands.find(name);
        if (command == kCommands.end()) {
            throw UsageError("unknown command \"" + name + "\" (see vantrel-ctl --help)");
        }
        // Help is answered before the argument count is checked. "set --help" has one argument
        // where set needs three, and would otherwise be refused.
        if (WantsHelp(rest)) {
            out << command->second.Usage;
            return kCtlOk;
        }
        // "set 2 rate 500" counts 3 and passes; "set 2 rate" counts 2 and gets the usage text on
        // err. Handlers can rely on having at least MinArgs arguments, but still have to check
        // what the words say.
        const auto count = static_cast<int>(rest.size());
        if (count < command->second.MinArgs || count > command->second.MaxArgs) {
            err << command->second.Usage;
            return kCtlUsage;
        }
        const AppPaths paths = ResolveAppPaths(env.ExeDir, options.Home, env.User);
        // Tested first, because rows with OnFiles have no Run to fall back on. No session is
        // created on this path.
        if (command->second.OnFiles) {
            command->second.OnFiles(paths, rest, out);
            return kCtlOk;
        }
        // --simulate and --trace ask for a mouse of the command's own.
        if (command->second.OverBus && !options.Simulate && !options.Trace) {
            // The search goes by state folder, so with --home only a program that answers for that
            // folder is asked. When none is found, control falls through to a session. Once
            // OverBus has been called there is no such fallback: an exception from it ends the
            // command.
            if (auto program = RunningProgram::Find(paths.StateDir)) {
                command->second.OverBus(*program, rest, out);
                return kCtlOk;
            }
        }
        // Options are moved only here, after their last use: the folder was needed for the paths
        // and the two flags for the choice above.
        CtlSession session(std::move(options), paths, env);
        command->second.Run(session, rest, out);
        return kCtlOk;
    } catch (const UsageError& e) {
        // Covers wrong words found by TakeOptions, by the lookup or by a handler, as when
        // autostart is given an unknown word.
        err << kProgram << ": " << e.what() << "\n";
        return kCtlUsage;
    } catch (const std::exception& e) {
        // A separate exit code lets a script tell a command that failed from one that was typed
        // wrongly. A handler may already have written part of its output to out by then.
        err << kProgram << ": " << e.what() << "\n";
        return kCtlFailed;
    }
}

}  // namespace vantrel
