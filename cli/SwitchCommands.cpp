// profile and cpi: the two switches a desktop shortcut runs. Over the bus they ask the running
// program, which holds the receiver already; without one they work on their own.

#include "cli/CtlSession.h"
#include "cli/RunningProgram.h"
#include "core/profile/CpiStepTable.h"
#include "session/DeviceActions.h"

namespace vantrel {

namespace {

// A number counted from 1, or a step when none is given.
struct SwitchTarget {
    std::optional<Step> By;
    int Number = 0;
};

SwitchTarget ParseTarget(const std::string& text, int highest, const char* what) {
    if (text == "next") {
        return {Step::Next};
    }
    if (text == "prev" || text == "previous") {
        return {Step::Previous};
    }
    int number = 0;
    try {
        std::size_t used = 0;
        number = std::stoi(text, &used);
        if (used != text.size()) {
            number = 0;
        }
    } catch (const std::exception&) {
    }
    if (number < 1 || number > highest) {
        throw UsageError(std::string(what) + " must be 1 to " + std::to_string(highest) +
                         ", next or prev, not \"" + text + "\"");
    }
    return {std::nullopt, number};
}

SwitchTarget ProfileTarget(const CtlArgs& args) {
    return ParseTarget(args.at(0), kProfileCount, "the profile");
}

SwitchTarget LevelTarget(const CtlArgs& args) {
    return ParseTarget(args.at(0), kCpiLevelCount, "the CPI level");
}

void TellProfile(unsigned number, std::ostream& out) {
    out << "Profile " << number << " is on the mouse\n";
}

void TellLevel(unsigned level, unsigned cpi, std::ostream& out) {
    out << "CPI level " << level << " (" << cpi << " CPI) is in use\n";
}

void Require(const ActionResult& result) {
    if (!result.Done()) {
        throw CommandError(result.Message);
    }
}

}  // namespace

void ProfileCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const SwitchTarget target = ProfileTarget(args);
    ConnectReceiver(s, out);
    DeviceActions actions(s.Program);
    Require(target.By ? actions.StepProfile(*target.By) : actions.SwitchProfile(target.Number - 1));
    // As with apply: the profile is on the mouse, but a file it could not write is a failure.
    if (const std::string failure = s.Store.SaveFailure(); !failure.empty()) {
        throw CommandError("profile " + std::to_string(s.Bank.Index.Device + 1) +
                           " was sent to the mouse but not saved: " + failure);
    }
    TellProfile(static_cast<unsigned>(s.Bank.Index.Device + 1), out);
}

void CpiCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    const SwitchTarget target = LevelTarget(args);
    ConnectReceiver(s, out);
    DeviceActions actions(s.Program);
    Require(target.By ? actions.StepCpiLevel(*target.By) : actions.SetCpiLevel(target.Number - 1));
    const int level = actions.ActiveCpiLevel();
    TellLevel(static_cast<unsigned>(level + 1),
              static_cast<unsigned>(CpiStepTable.at(s.Bank.Device().Cpi(level).Step)), out);
}

namespace {

// The device object's methods for one kind of switch: to a number, to the next, to the previous.
struct SwitchMethods {
    const char* To;
    const char* Next;
    const char* Previous;
};

void CallSwitch(RunningProgram& program, const SwitchTarget& target, const SwitchMethods& methods) {
    if (!target.By) {
        program.Call(methods.To, {static_cast<unsigned>(target.Number)});
    } else {
        program.Call(*target.By == Step::Next ? methods.Next : methods.Previous);
    }
}

}  // namespace

void ProfileOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out) {
    CallSwitch(program, ProfileTarget(args), {"SetProfile", "NextProfile", "PreviousProfile"});
    TellProfile(program.State().DeviceProfile, out);
}

void CpiOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out) {
    CallSwitch(program, LevelTarget(args), {"SetCpiLevel", "NextCpiLevel", "PreviousCpiLevel"});
    const ProgramState state = program.State();
    const unsigned level = state.ActiveCpiLevel;
    const unsigned cpi =
        level >= 1 && level <= state.CpiLevels.size() ? state.CpiLevels[level - 1].Cpi : 0;
    TellLevel(level, cpi, out);
}

}  // namespace vantrel
