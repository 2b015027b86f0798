// The macro library file (config/macro.zef) as the macro window and vantrel-ctl read it: the
// library, its name list and each macro's event list and repeat. A file of the right size gets
// its checksum fixed in a second pass, so the fuzzer reaches the records behind the checksum.

#include <algorithm>
#include <cstdint>

#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"
#include "fuzz/FuzzScratch.h"

using namespace vantrel;

namespace {

const fuzz::FuzzScratch& Scratch() {
    static const fuzz::FuzzScratch scratch;
    return scratch;
}

void Read(const uint8_t* data, std::size_t size) {
    const auto file = Scratch().Write("macro.zef", data, size);
    if (!ParseMacroFile(file)) {
        return;  // loading would only replace it with an empty library
    }
    MacroEditor editor(file);
    editor.LoadMacroLibrary(true);
    volatile std::size_t sink = 0;
    for (std::size_t i = 0; i < editor.Names.size(); ++i) {
        const int index = static_cast<int>(i);
        sink = sink + editor.FindMacroByName(editor.Names[i]);
        editor.SelectMacro(index);
        const ButtonSlot macro = editor.Library.Record(index);
        sink = sink + MacroEventLines(macro).size() + ShownMacroRepeat(macro);
        sink = sink + DescribeButtonSlot(SlotEditor::MacroManager, macro).size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Read(data, size);
    if (size == MacroLibrary::kSize) {
        MacroLibrary library;
        std::copy_n(data, size, library.Bytes().begin());
        library.StoreChecksum();
        Read(library.Bytes().data(), library.Bytes().size());
    }
    return 0;
}
