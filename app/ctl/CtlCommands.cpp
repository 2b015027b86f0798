/*
 * Runs one command-line request against the stored mouse profiles and turns the outcome into an
 * exit code. RunCtl strips the leading options, checks the command and its argument count against
 * a table, and only then builds a Session, which loads the settings and profiles the command works
 * on. Commands write results to the output stream and report failure by throwing; RunCtl alone
 * turns exceptions into messages and codes. Profile numbers count from 1 on the command line and
 * from 0 in the bank and the store.
 */
#include "app/ctl/CtlCommands.h"

#include <functional>
#include <iomanip>
#include <map>
#include <optional>

#include "app/ctl/ProfileReport.h"
#include "common/FileIo.h"
#include "common/Utf16.h"
#include "profile/DefaultProfiles.h"
#include "profile/ProfileStore.h"

namespace vantrel {

namespace {

constexpr const char* kProgram = "vantrel-ctl";

constexpr const char* kUsage =
    "Usage: vantrel-ctl [--home DIR] COMMAND [ARGS]\n"
    "\n"
    "Reads and edits the five mouse profiles without the desktop program.\n"
    "\n"
    "Commands:\n"
    "  profiles          list the five profiles and the state of their files\n"
    "  show N [--json]   show every setting of profile N (1 to 5)\n"
    "  export N FILE     write profile N to FILE\n"
    "  import FILE N     replace profile N with the profile in FILE\n"
    "  reset N|all       restore profile N, or all five, to the factory settings\n"
    "\n"
    "Options:\n"
    "  --home DIR        keep settings and profiles in DIR\n"
    "  --help            show this help; COMMAND --help shows a command's help\n";

// Both limits are inclusive and count the words after the command name: show takes 1 to 2, so
// "show 3 --json" passes and a bare "show" gets its usage text.
struct Command {
    const char* Usage;
    int MinArgs;
    int MaxArgs;
};

// RunCtl accepts a name only if it is a key here, but Dispatch picks the function by its own chain
// of names, so a new command needs an entry in both.
const std::map<std::string, Command, std::less<>> kCommands = {
    {"profiles",
     {"Usage: vantrel-ctl profiles\n"
      "Lists the five profiles: number, name, whether the file was valid or has been\n"
      "repaired with the factory profile, and which profile is on the mouse.\n",
      0, 0}},
    {"show",
     {"Usage: vantrel-ctl show N [--json]\n"
      "Shows every setting of profile N (1 to 5), as text or as JSON.\n",
      1, 2}},
    {"export",
     {"Usage: vantrel-ctl export N FILE\n"
      "Writes profile N (1 to 5) to FILE, replacing FILE if it exists.\n",
      2, 2}},
    {"import",
     {"Usage: vantrel-ctl import FILE N\n"
      "Checks that FILE is a valid profile and makes it profile N (1 to 5).\n",
      2, 2}},
    {"reset",
     {"Usage: vantrel-ctl reset N|all\n"
      "Restores profile N (1 to 5), or all five, to the factory settings.\n",
      1, 1}},
};

// Thrown for a malformed request; RunCtl answers it with kCtlUsage.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown when a well-formed request cannot be carried out; it reaches RunCtl's general handler and
// ends as kCtlFailed.
class CommandError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes exactly one digit, so "3" gives 3 while "", "0", "03" and "3x" all throw. The result still
// counts from 1; callers subtract 1 to get an index.
int ParseProfileNumber(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kProfileCount) {
        return text[0] - '0';
    }
    throw UsageError("unknown profile number \"" + text + "\" (expected 1 to 5)");
}

// Everything a command works on: the paths, the settings and the loaded profiles.
struct Session {
    AppPaths Paths;
    AppSettings Settings;
    // Settings and Bank stand before Store because members are initialised in declaration order
    // and Store is constructed from both.
    ProfileBank Bank;
    ProfileStore Store;

    Session(const AppPaths& paths)
        : Paths(paths), Store(Bank, Settings, paths.Settings(), paths.ConfigDir()) {
        LoadSettings(Paths.Settings(), Settings, Bank.Index);
        Store.LoadProfiles(-1);
    }
};

const char* FileStateText(ProfileFileState state) {
    switch (state) {
        case ProfileFileState::Created:
            return "created";
        case ProfileFileState::Repaired:
            return "repaired";
        default:
            return "valid";
    }
}

void ListProfiles(Session& s, std::ostream& out) {
    out << "#  Name                  File\n";
    for (int i = 0; i < kProfileCount; ++i) {
        // The width set by setw lasts for one item only, so each column sets its own, while left
        // stays in force on the stream.
        out << i + 1 << "  " << std::left << std::setw(22) << ToUtf8(s.Bank.Profiles[i].Name())
            << std::setw(10) << FileStateText(s.Store.FileState(i))
            << (i == s.Bank.Index.Device ? "on the mouse" : "") << "\n";
    }
}

// args[0] can be read unchecked because RunCtl has already enforced the table's minimum; the other
// commands rely on this too.
void ShowProfile(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    const int number = ParseProfileNumber(args[0]);
    const bool json = args.size() > 1;
    if (json && args[1] != "--json") {
        throw UsageError("unknown option \"" + args[1] + "\"");
    }
    const MouseProfile& profile = s.Bank.Profiles[number - 1];
    json ? WriteProfileJson(out, number, profile) : WriteProfileText(out, number, profile);
}

void ExportCommand(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    const int number = ParseProfileNumber(args[0]);
    const std::filesystem::path file = args[1];
    // ExportProfile is given no index, so the profile must be selected first.
    s.Store.SelectProfile(number - 1);
    if (!s.Store.ExportProfile(file)) {
        throw CommandError("cannot write \"" + file.string() + "\"");
    }
    out << "Profile " << number << " written to " << file.string() << "\n";
}

void ImportCommand(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    const std::filesystem::path file = args[0];
    const int number = ParseProfileNumber(args[1]);
    // Tried first so that an unreadable file gets its own message and not the one about an invalid
    // profile.
    if (!ReadFileBytes(file, 1)) {
        throw CommandError("cannot read \"" + file.string() + "\"");
    }
    s.Store.SelectProfile(number - 1);
    if (!s.Store.ImportProfile(file)) {
        throw CommandError("\"" + file.string() +
                           "\" is not a valid profile (a profile file is 1673 bytes with a "
                           "matching checksum); nothing was changed");
    }
    // The import has changed only the loaded bank; this writes that one profile to its file.
    if (!s.Store.SaveProfiles(number - 1)) {
        throw CommandError("cannot write \"" + s.Store.ProfilePath(number - 1).string() + "\"");
    }
    out << "Profile " << number << " is now \"" << ToUtf8(s.Bank.Profiles[number - 1].Name())
        << "\" from " << file.string() << "\n";
}

void ResetCommand(Session& s, const std::vector<std::string>& args, std::ostream& out) {
    // An index of -1 stands for all profiles in the calls below; "2" becomes index 1. A bad number
    // throws here, before any profile is rebuilt.
    const int index = args[0] == "all" ? -1 : ParseProfileNumber(args[0]) - 1;
    BuildDefaultProfiles(s.Bank, index);
    if (!s.Store.SaveProfiles(index)) {
        throw CommandError("cannot write the profile files in \"" + s.Paths.ConfigDir().string() +
                           "\"");
    }
    out << (index < 0 ? std::string("All profiles") : "Profile " + std::to_string(index + 1))
        << " reset to the factory settings\n";
}

void Dispatch(const std::string& name, const std::vector<std::string>& args, Session& s,
              std::ostream& out) {
    if (name == "profiles") {
        ListProfiles(s, out);
    } else if (name == "show") {
        ShowProfile(s, args, out);
    } else if (name == "export") {
        ExportCommand(s, args, out);
    } else if (name == "import") {
        ImportCommand(s, args, out);
    } else {
        // Reset is the fallback, so name must already have been found in kCommands: an unlisted
        // name would reset profiles.
        ResetCommand(s, args, out);
    }
}

// Looks at every position, so "export 1 -h" shows help and does not write a file called "-h".
bool WantsHelp(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

}  // namespace

int RunCtl(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err,
           const CtlEnvironment& env) {
    std::vector<std::string> args = argsIn;
    std::optional<std::filesystem::path> home;
    try {
        // Only options ahead of the command are taken here; if --home is repeated, the last one
        // wins.
        while (!args.empty() && args.front().starts_with("--home")) {
            // A copy, since the erase below would leave a reference to the front element pointing
            // at another argument or none.
            const std::string option = args.front();
            args.erase(args.begin());
            if (option.starts_with("--home=")) {
                home = option.substr(std::string("--home=").size());
            } else if (option == "--home" && !args.empty()) {
                home = args.front();
                args.erase(args.begin());
            } else {
                throw UsageError("--home needs a folder");
            }
        }
        if (args.empty() || args.front() == "--help" || args.front() == "-h" ||
            args.front() == "help") {
            (args.empty() ? err : out) << kUsage;
            // No arguments at all is a usage error, with the text on err; asking for help
            // succeeds, with the same text on out.
            return args.empty() ? kCtlUsage : kCtlOk;
        }
        const std::string name = args.front();
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        const auto command = kCommands.find(name);
        if (command == kCommands.end()) {
            throw UsageError("unknown command \"" + name + "\" (see vantrel-ctl --help)");
        }
        // Comes before the count check, so "import --help" works though import needs two
        // arguments.
        if (WantsHelp(rest)) {
            out << command->second.Usage;
            return kCtlOk;
        }
        const auto count = static_cast<int>(rest.size());
        if (count < command->second.MinArgs || count > command->second.MaxArgs) {
            err << command->second.Usage;
            return kCtlUsage;
        }
        // Built only after the checks above, so help, unknown commands and wrong argument counts
        // never load settings or profiles.
        Session session(ResolveAppPaths(env.ExeDir, home, env.User));
        Dispatch(name, rest, session, out);
        return kCtlOk;
    } catch (const UsageError& e) {
        // This handler must stay ahead of the std::exception one, which would otherwise catch
        // UsageError as well and return kCtlFailed.
        err << kProgram << ": " << e.what() << "\n";
        return kCtlUsage;
    } catch (const std::exception& e) {
        err << kProgram << ": " << e.what() << "\n";
        return kCtlFailed;
    }
}

}  // namespace vantrel
