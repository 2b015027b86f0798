/*
 * Turns the desktop program's start at login on or off, or says which it is, through a single
 * autostart file. A status request only reads; the other two change the file and then ask for its
 * state again, so the printed line shows the result, not the request.
 */
#include "cli/CtlSession.h"
#include "core/settings/Autostart.h"

namespace vantrel {

namespace {

constexpr const char* kDesktopProgram = "vantrel";

void PrintState(const std::filesystem::path& file, std::ostream& out) {
    out << "Autostart " << (AutostartEnabled(file) ? "on" : "off") << " (" << file.string()
        << ")\n";
}

}  // namespace

void AutostartCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const std::string& what = args.at(0);
    const std::filesystem::path file = AutostartFile(s.Environment.User);
    if (what == "status") {
        PrintState(file, out);
        return;
    }
    // Refused before SetAutostart, so a misspelt word changes nothing.
    if (what != "on" && what != "off") {
        throw UsageError("autostart takes on, off or status, not \"" + what + "\"");
    }
    const bool on = what == "on";
    // The desktop program beside this one is the one the user runs.
    const std::string exec = AutostartExec(s.Environment.ExeDir / kDesktopProgram, s.Options.Home,
                                           s.Environment.User.SearchPath);
    if (!SetAutostart(file, on, exec)) {
        throw CommandError("cannot " + std::string(on ? "write " : "remove ") + file.string());
    }
    PrintState(file, out);
}

}  // namespace vantrel
