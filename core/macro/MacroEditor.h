#pragma once

// The model under the macro window: the library and its name list, the working slot that the
// window edits, and the encoding of the window's inputs into the slot's function. The window
// only binds widgets to this.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/macro/MacroLibrary.h"

namespace vantrel {

// One line of the event list: key index in the low byte, plus this flag for a press.
constexpr uint16_t kEventPressFlag = 0x100;
constexpr uint16_t kEventKeyMask = 0xFF;

// What the user has entered in the window, as plain data.
struct MacroInputs {
    KeyIndex CapturedKey = 0;  // 0: no key captured
    bool NoneChecked = false;
    std::array<bool, kModifierCount> Modifiers{};  // Ctrl, Shift, Alt, Win
    std::string RepeatText;
    KeyIndex ChosenButton = key::kMouseLeft;  // left, right or middle mouse button
    std::vector<uint16_t> EventLines;
};

class MacroEditor {
public:
    // The library's file: config/macro.zef under the state folder.
    explicit MacroEditor(std::filesystem::path file) : file_(std::move(file)) {}

    MacroLibrary Library;
    ButtonSlot WorkingSlot;
    std::vector<std::u16string> Names;  // the list: entry i is macro i
    int Selection = -1;

    const std::filesystem::path& File() const { return file_; }

    // Reads the file; a missing or damaged one becomes an empty library, written back at once.
    // Returns whether the file was valid.
    bool LoadMacroLibrary(bool fillList);
    bool SaveMacroLibrary();

    int FindMacroByName(const std::u16string& name) const;
    int AddMacro();
    bool StoreMacro(int index);
    bool RenameMacro(int index, const std::u16string& name);
    void DeleteMacro(int index);
    void SelectMacro(int index);
    void BlankMacro();
    void ClearEvents();
    void AppendEvent(KeyIndex key, bool press);
    bool HasSelection() const {
        return Selection >= 0 && Selection < static_cast<int>(Names.size());
    }

    // Encodes the inputs into WorkingSlot for its kind (combination, repeated key or click,
    // macro). A macro is stored in the library; with commit in manager mode the library is saved,
    // also when the encoding fails.
    bool BuildFunction(bool commit, const MacroInputs& inputs, bool managerMode);

private:
    bool BuildCombination(const MacroInputs& inputs);
    bool BuildRepeat(KeyIndex key, const std::string& repeatText);
    bool BuildMacro(const MacroInputs& inputs);

    std::filesystem::path file_;
};

// The blank macro a new one starts from.
ButtonSlot BlankMacroSlot();
// The integer a repeat field holds: its leading number, 0 when it holds none.
int RepeatValue(const std::string& text);

}  // namespace vantrel
