// rules: the rules of the profile that follows the focused application, edited in their file. The
// running program watches the file and follows an edit at once, so nothing goes over the bus
// except the question which window has focus.

#include <algorithm>
#include <cctype>
#include <map>

#include "cli/CtlSession.h"
#include "cli/RuleText.h"
#include "cli/RunningProgram.h"
#include "core/common/FileIo.h"
#include "core/rules/RulesFile.h"

namespace vantrel {

namespace {

constexpr std::string_view kEndOfOptions = "--";
std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// Shared by list, enable and disable, so the state after a change is worded as in the listing.
void TellFollowing(const RuleSet& rules, std::ostream& out) {
    out << "Switching profiles with the focused application: " << OnOff(rules.Enabled) << "\n";
}

// The file's rules; a damaged file has been moved aside by the reading, which is said first.
RuleSet Load(const AppPaths& paths, std::ostream& out) {
    // A problem does not end the command: it goes on with the rules the load returned, and a
    // command that edits them then saves that set.
    RulesFileLoad load = LoadRulesFile(paths.RulesFile());
    if (!load.Problem.empty()) {
        out << "The rules file could not be used: " << load.Problem << "\n";
    }
    // A member of a local is not moved implicitly on return, so the explicit move spares a copy of
    // the rules.
    return std::move(load.Rules);
}

// Turns a failed write into a CommandError, so callers reach their success message only after the
// file has been written.
void Save(const AppPaths& paths, const RuleSet& rules) {
    std::error_code error;
    if (!SaveRulesFile(paths.RulesFile(), rules, error)) {
        throw CommandError(WriteFailureText(paths.RulesFile(), error));
    }
}

// "1".."count" to 0..count-1.
std::size_t ParseRuleNumber(const std::string& text, std::size_t count) {
    // The length is checked before the conversion, so std::stoul cannot overflow. With 12 rules,
    // "07" gives 7, while "007" and "123" are refused for having three digits.
    const bool digits =
        !text.empty() && text.size() <= std::to_string(count).size() &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    // 0 lies outside 1..count, so it also marks text that is not a number. With a count of 0 no
    // number passes, and the message says so instead of naming a range from 1 to 0.
    const std::size_t number = digits ? std::stoul(text) : 0;
    if (number < 1 || number > count) {
        throw UsageError(count == 0 ? "there are no rules"
                                    : "the rule number must be 1 to " + std::to_string(count) +
                                          ", not \"" + text + "\"");
    }
    return number - 1;
}

// The count includes the command word when a handler passes its whole args: "rules list" is 1 and
// "rules move N M" is 3. Add passes only the words left after its options.
void Expect(const CtlArgs& args, std::size_t count, const char* usage) {
    if (args.size() != count) {
        throw UsageError(std::string("usage: vantrel-ctl ") + usage);
    }
}

void List(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    Expect(args, 1, "rules list");
    const RuleSet rules = Load(paths, out);
    TellFollowing(rules, out);
    if (rules.Rules.empty()) {
        out << "No rules.\n";
    }
    for (std::size_t i = 0; i < rules.Rules.size(); ++i) {
        out << i + 1 << ". " << DescribeRule(rules.Rules[i]) << "\n";
    }
}

void Add(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    constexpr const char* kUsage =
        "rules add FIELD MATCH PATTERN PROFILE [--case-sensitive] [--pointer] [--at N]";
    // Options may stand anywhere among the four words. After "--" each argument is a word, so a
    // pattern such as "--title" can still be given.
    std::vector<std::string> words;
    bool caseSensitive = false;
    bool pointer = false;
    std::optional<std::string> at;
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == kEndOfOptions) {
            options = false;
        } else if (options && arg == "--case-sensitive") {
            caseSensitive = true;
        } else if (options && arg == "--pointer") {
            pointer = true;
        } else if (options && arg == "--at") {
            // Stepping i takes the next argument as the value whatever it looks like, even
            // "--pointer". Its range depends on how many rules there are, so it is checked only
            // after the file is loaded.
            if (++i == args.size()) {
                throw UsageError("--at needs a rule number");
            }
            at = args[i];
        } else if (options && arg.starts_with("--")) {
            throw UsageError("unknown option \"" + arg + "\" (see vantrel-ctl rules --help)");
        } else {
            words.push_back(arg);
        }
    }
    Expect(words, 4, kUsage);
    FocusRule rule;
    if (const auto field = RuleFieldFromName(words[0])) {
        rule.Field = *field;
    } else {
        throw UsageError("unknown field \"" + words[0] +
                         "\" (expected class, instance, title or executable)");
    }
    if (const auto match = RuleMatchFromName(words[1])) {
        rule.Match = *match;
    } else {
        throw UsageError("unknown match \"" + words[1] +
                         "\" (expected equals, prefix, contains or glob)");
    }
    if (words[2].empty()) {
        throw UsageError("the pattern is empty: it would match nothing");
    }
    rule.Pattern = words[2];
    // Typed profiles count from 1 and stored ones from 0: "3" is stored as 2.
    rule.Profile = ParseProfileNumber(words[3]) - 1;
    rule.IgnoreCase = !caseSensitive;
    rule.IncludePointer = pointer;

    // The words are checked before the file is read, so a wrong field, match or pattern ends the
    // command without touching it.
    RuleSet rules = Load(paths, out);
    // A new rule may also go behind the last one, so the range is one wider than the list. With 3
    // rules, --at takes 1 to 4, and 4 gives index 3, the end, which is also the place used without
    // --at.
    const std::size_t index =
        at ? ParseRuleNumber(*at, rules.Rules.size() + 1) : rules.Rules.size();
    rules.Rules.insert(rules.Rules.begin() + static_cast<std::ptrdiff_t>(index), rule);
    Save(paths, rules);
    out << "Added rule " << index + 1 << ": " << DescribeRule(rule) << "\n";
}

void Remove(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    Expect(args, 2, "rules remove N");
    RuleSet rules = Load(paths, out);
    const std::size_t index = ParseRuleNumber(args[1], rules.Rules.size());
    // A copy, not a reference: after the erase, that position holds the next rule or nothing, and
    // the message still needs the removed one.
    const FocusRule removed = rules.Rules[index];
    rules.Rules.erase(rules.Rules.begin() + static_cast<std::ptrdiff_t>(index));
    Save(paths, rules);
    out << "Removed rule " << index + 1 << ": " << DescribeRule(removed) << "\n";
}

void Move(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    Expect(args, 3, "rules move N M");
    RuleSet rules = Load(paths, out);
    const std::size_t from = ParseRuleNumber(args[1], rules.Rules.size());
    // M is the rule's position in the finished list, which erasing before inserting gives without
    // adjustment. Moving 1 to 3 in A B C D leaves B C D, and inserting at index 2 makes B C A D.
    // Moving to the last place inserts at the end of the shortened list, which is valid.
    const std::size_t to = ParseRuleNumber(args[2], rules.Rules.size());
    const FocusRule moved = rules.Rules[from];
    rules.Rules.erase(rules.Rules.begin() + static_cast<std::ptrdiff_t>(from));
    rules.Rules.insert(rules.Rules.begin() + static_cast<std::ptrdiff_t>(to), moved);
    Save(paths, rules);
    out << "Rule " << to + 1 << " is now: " << DescribeRule(moved) << "\n";
}

// Serves both enable and disable; the command word in args[0] tells them apart. The rules
// themselves stay in the file either way.
void Switch(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    Expect(args, 1, "rules enable|disable");
    RuleSet rules = Load(paths, out);
    rules.Enabled = args[0] == "enable";
    Save(paths, rules);
    TellFollowing(rules, out);
}

// The window the options describe; nothing when none is given.
std::optional<FocusedWindow> WindowOfOptions(const CtlArgs& args) {
    // Maps each option to the window field it fills, so one loop handles them all and a new option
    // needs only a new row.
    const std::map<std::string, std::string FocusedWindow::*, std::less<>> kOptions = {
        {"--class", &FocusedWindow::AppId},
        {"--instance", &FocusedWindow::Instance},
        {"--title", &FocusedWindow::Title},
        {"--exe", &FocusedWindow::Executable}};
    std::optional<FocusedWindow> window;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto option = kOptions.find(args[i]);
        if (option == kOptions.end()) {
            throw UsageError("unknown option \"" + args[i] + "\" (see vantrel-ctl rules --help)");
        }
        if (++i == args.size()) {
            // i already stands on the missing value, so the option's name is one step back.
            throw UsageError(args[i - 1] + " needs a value");
        }
        // Created by the first option, so a window described with an empty value stays distinct
        // from no description at all. An option given twice keeps the last value.
        if (!window) {
            window.emplace();
        }
        (*window).*(option->second) = args[i];
    }
    return window;
}

// Asks the running program for its focused window. Both a program that is not found and one that
// has no window to report end in a CommandError, the latter with the program's own reason when it
// gives one.
FocusedWindow FocusedInProgram(const AppPaths& paths) {
    auto program = RunningProgram::Find(paths.StateDir);
    if (!program) {
        throw CommandError(
            "no running vantrel program to ask which window has focus; describe one with "
            "--class, --instance, --title or --exe");
    }
    const ProgramFocus focus = program->Focus();
    if (!focus.Focused) {
        throw CommandError(
            "the running vantrel program knows no focused window yet" +
            (focus.SourceMissing.empty() ? std::string() : " (" + focus.SourceMissing + ")"));
    }
    return *focus.Focused;
}

void Test(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    const std::optional<FocusedWindow> given = WindowOfOptions(args);
    // The program is asked only when no option was given, so a described window can be tested
    // while it is not running.
    const FocusedWindow window = given ? *given : FocusedInProgram(paths);
    const RuleSet rules = Load(paths, out);
    out << "Window: " << DescribeWindow(window) << "\n";
    if (const auto index = rules.FirstMatchIndex(window)) {
        out << "Rule " << *index + 1 << " matches: " << DescribeRule(rules.Rules[*index]) << "\n";
    } else {
        out << "No rule matches: the profile chosen by hand is used\n";
    }
    // The match is worked out and shown even while switching is off, so rules can be tried before
    // they are enabled.
    if (!rules.Enabled) {
        out << "Switching profiles with the focused application is off: nothing switches\n";
    }
}

using RulesHandler = void (*)(const AppPaths&, const CtlArgs&, std::ostream&);

const std::map<std::string, RulesHandler, std::less<>> kRulesCommands = {
    {"list", List},     {"add", Add},        {"remove", Remove}, {"move", Move},
    {"enable", Switch}, {"disable", Switch}, {"test", Test},
};

}  // namespace

void RulesCommand(const AppPaths& paths, const CtlArgs& args, std::ostream& out) {
    // at() throws on an empty list, so the handlers can count on args[0] being the command word
    // and read their own arguments from index 1.
    const auto command = kRulesCommands.find(args.at(0));
    if (command == kRulesCommands.end()) {
        throw UsageError("unknown rules command \"" + args[0] +
                         "\" (see vantrel-ctl rules --help)");
    }
    command->second(paths, args, out);
}

}  // namespace vantrel
