// focus status: what the running program knows of the focused window and the profile it follows.
// Only the running program watches focus, so without one there is nothing to tell.

#include "cli/CtlSession.h"
#include "cli/RuleText.h"
#include "cli/RunningProgram.h"

namespace vantrel {

void FocusCommand(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    if (args.at(0) != "status") {
        throw UsageError("unknown focus command \"" + args[0] + "\" (expected status)");
    }
    auto program = RunningProgram::Find(paths.StateDir);
    if (!program) {
        throw CommandError("no running vantrel program: only it watches the focused window");
    }
    const ProgramFocus focus = program->Focus();
    out << "Focus source: " << (focus.Source.empty() ? "none" : focus.Source);
    if (focus.SourceWorking) {
        out << " (working)\n";
    } else {
        out << " (not working" << (focus.SourceMissing.empty() ? "" : ": " + focus.SourceMissing)
            << ")\n";
    }
    if (focus.Focused) {
        out << "Focused window: " << DescribeWindow(*focus.Focused) << "\n";
    } else {
        out << "Focused window: not known yet\n";
    }
    if (focus.FollowedProfile == 0) {
        out << "Profile from a rule: none (the profile chosen by hand is on the mouse)\n";
    } else {
        out << "Profile from a rule: " << focus.FollowedProfile << "\n";
    }
}

}  // namespace vantrel
