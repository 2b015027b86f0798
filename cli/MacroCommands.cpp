/*
 * Lists the macros in the library file of the configuration folder, or prints the events of one
 * found by name. MacrosCommand loads the library into an editor of its own and hands it to one of
 * two read-only printers.
 */
#include <iomanip>

#include "cli/CtlSession.h"
#include "core/common/Utf16.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"

namespace vantrel {

namespace {

void ListMacros(const MacroEditor& editor, std::ostream& out) {
    if (editor.Names.empty()) {
        out << "The macro library is empty.\n";
        return;
    }
    out << "#    Name              Events  Repeat\n";
    for (std::size_t i = 0; i < editor.Names.size(); ++i) {
        // Names and library records share one index, so the name at i belongs to record i; the
        // number shown is one higher.
        const ButtonSlot macro = editor.Library.Record(static_cast<int>(i));
        out << std::left << std::setw(5) << i + 1 << std::setw(18) << ToUtf8(editor.Names[i])
            << std::setw(8) << int{macro.Function().EventCount()} << ShownMacroRepeat(macro)
            << (macro.DelayOn() ? ", with delays" : "") << "\n";
    }
}

void ShowMacro(const MacroEditor& editor, const std::string& name, std::ostream& out) {
    // A negative index means not found and must be caught before Record is called with it.
    const int index = editor.FindMacroByName(ToUtf16(name));
    if (index < 0) {
        throw CommandError("no macro named \"" + name + "\" (see vantrel-ctl macros)");
    }
    const ButtonSlot macro = editor.Library.Record(index);
    out << "Macro " << index + 1 << ": " << name << ", repeat " << ShownMacroRepeat(macro) << "\n";
    for (const MacroEventLine& line : MacroEventLines(macro)) {
        out << "  " << ((line.Data & kEventPressFlag) ? "press   " : "release ") << line.Caption
            << "\n";
    }
}

}  // namespace

void MacrosCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    MacroEditor editor(s.Paths.ConfigDir() / "macro.zef");
    editor.LoadMacroLibrary(true);
    if (args.empty()) {
        ListMacros(editor, out);
    } else if (args[0] == "show" && args.size() == 2) {
        // The name is a single argument, so one with spaces has to be quoted in the shell.
        ShowMacro(editor, args[1], out);
    } else {
        throw UsageError("usage: vantrel-ctl macros [show NAME]");
    }
}

}  // namespace vantrel
