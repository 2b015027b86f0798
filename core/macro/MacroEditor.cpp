/*
 * Edits macros and key functions in one working slot and keeps a library of macros with a matching
 * list of names. Selecting a macro copies its record into the slot, the build step encodes the
 * user's inputs there according to the slot's kind, and storing copies the slot back into the
 * library and its name into the list. Name i and record i belong together, so adding and deleting
 * change both. Edits stay in memory until the library is saved.
 */
#include "core/macro/MacroEditor.h"

#include <algorithm>
#include <cstdlib>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/FileIo.h"

namespace vantrel {

namespace {

// Each repeat takes a press and a release, so 20 repeats fill 40 events.
constexpr int kMaxRepeat = 20;
// The largest count that fits the uint8_t handed to SetRepeatCount.
constexpr int kMaxMacroRepeat = 255;
// Same order as MacroInputs::Modifiers, because BuildCombination uses one position for both
// arrays.
constexpr std::array<KeyIndex, kModifierCount> kModifierKeys = {key::kLeftCtrl, key::kLeftShift,
                                                                key::kLeftAlt, key::kLeftWin};

// ButtonIndex through the last event key: everything of a function but its kind and label.
constexpr std::size_t kEventsFirstByte = ButtonFunction::kButtonIndexOffset;

}  // namespace

ButtonSlot BlankMacroSlot() {
    ButtonSlot slot;
    slot.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
    slot.SetRepeatCount(1);
    slot.SetDelayOn(true);
    slot.SetRepeatTimes(true);
    return slot;
}

// The whole text must be a number: "12" gives 12, while "12x", "-3" and an empty text give 0.
// "300" gives 255, and a number too large for long also ends at 255, since strtol then returns the
// largest long.
int RepeatValue(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || value < 0) {
        return 0;
    }
    return static_cast<int>(std::min<long>(value, kMaxMacroRepeat));
}

// Names is rebuilt only with fillList, and Selection is left as it was, so the caller has to
// select again after loading.
bool MacroEditor::LoadMacroLibrary(bool fillList) {
    const auto loaded = ParseMacroFile(file_);
    if (loaded) {
        Library = *loaded;
    } else {
        // Keep what was there for the user before the empty library takes its place.
        std::error_code ec;
        // A missing file skips the rename; an existing one gets ".damaged" added after its full
        // name.
        if (std::filesystem::is_regular_file(file_, ec)) {
            std::filesystem::path damaged = file_;
            damaged += ".damaged";
            std::filesystem::rename(file_, damaged, ec);
        }
        Library.Clear();
        SaveMacroLibrary();
    }
    if (fillList) {
        Names.clear();
        for (int i = 0; i < Library.Count(); ++i) {
            ButtonSlot record = Library.Record(i);
            record.TerminateName();
            // Puts the record back so that the library and Names hold the same name, which
            // FindMacroByName compares.
            Library.SetRecord(i, record);
            Names.push_back(record.SlotName());
        }
    }
    return loaded.has_value();
}

bool MacroEditor::SaveMacroLibrary() {
    std::error_code ec;
    std::filesystem::create_directory(file_.parent_path(), ec);
    // Record and count changes do not update the checksum, so it is computed just before writing;
    // with an old one ParseMacroFile would reject the file.
    Library.StoreChecksum();
    return AtomicWriteFile(file_, Library.Bytes().data(), Library.Bytes().size());
}

// Compares exactly; of several macros with the same name, the lowest index is returned.
int MacroEditor::FindMacroByName(const std::u16string& name) const {
    for (int i = 0; i < Library.Count(); ++i) {
        if (Library.Record(i).SlotName() == name) {
            return i;
        }
    }
    return -1;
}

// Leaves a blank macro in WorkingSlot and does not move Selection. With three macros stored, the
// new one gets index 3.
int MacroEditor::AddMacro() {
    if (static_cast<int>(Names.size()) >= kMaxMacros) {
        return -1;
    }
    Names.emplace_back();
    const int index = static_cast<int>(Names.size()) - 1;
    BlankMacro();
    // Count and Names must grow first, because StoreMacro refuses an index beyond either. Both are
    // taken back if it fails.
    Library.SetCount(Library.Count() + 1);
    if (!StoreMacro(index)) {
        Library.SetCount(Library.Count() - 1);
        Names.pop_back();
        return -1;
    }
    return index;
}

bool MacroEditor::StoreMacro(int index) {
    if (index < 0 || index >= Library.Count() || index >= static_cast<int>(Names.size())) {
        return false;
    }
    Names[index] = WorkingSlot.SlotName();
    Library.SetRecord(index, WorkingSlot);
    return true;
}

// Stores the whole working slot, not just the name, so the slot must already hold macro index.
bool MacroEditor::RenameMacro(int index, const std::u16string& name) {
    if (index < 0 || index >= Library.Count() || name.empty()) {
        return false;
    }
    WorkingSlot.SetSlotName(name);
    return StoreMacro(index);
}

void MacroEditor::DeleteMacro(int index) {
    const int count = Library.Count();
    if (index < 0 || index >= count || index >= static_cast<int>(Names.size())) {
        return;
    }
    int selection = Selection;
    Names.erase(Names.begin() + index);
    // Runs upward so that each record is read before it is overwritten. Deleting 1 of 4 moves
    // record 2 to 1 and 3 to 2.
    for (int i = index; i + 1 < count; ++i) {
        Library.SetRecord(i, Library.Record(i + 1));
    }
    Library.SetCount(count - 1);
    if (Names.empty()) {
        selection = -1;
    } else if (selection >= static_cast<int>(Names.size())) {
        selection = static_cast<int>(Names.size()) - 1;
    }
    // Reloads WorkingSlot even when the number is unchanged, since another macro may now be at
    // that place.
    SelectMacro(selection);
}

void MacroEditor::SelectMacro(int index) {
    // Set first, as HasSelection reads it. An index outside Names is kept but gives a blank slot.
    Selection = index;
    if (HasSelection()) {
        // The repeat mode shown is always the edited slot's, never the one stored with a macro.
        const ButtonSlot previous = WorkingSlot;
        WorkingSlot = Library.Record(index);
        WorkingSlot.SetRepeatTimes(previous.RepeatTimes());
        WorkingSlot.SetRepeatUntilPressed(previous.RepeatUntilPressed());
        WorkingSlot.SetRepeatUntilReleased(previous.RepeatUntilReleased());
    } else {
        BlankMacro();
    }
}

void MacroEditor::BlankMacro() {
    WorkingSlot = BlankMacroSlot();
}

// Leaves the function's kind in place, which BuildFunction switches on, and lets AppendEvent start
// from zero events.
void MacroEditor::ClearEvents() {
    auto& bytes = WorkingSlot.Bytes();
    std::fill(bytes.begin() + ButtonSlot::kFunctionOffset + kEventsFirstByte, bytes.end(), 0);
}

// Works on a copy of the function and writes it back; once the function is full, further events
// are dropped silently.
void MacroEditor::AppendEvent(KeyIndex key, bool press) {
    ButtonFunction function = WorkingSlot.Function();
    const int count = function.EventCount();
    if (count >= kMaxFunctionEvents) {
        return;
    }
    function.SetEvent(count, key, press);
    function.SetEventCount(static_cast<uint8_t>(count + 1));
    WorkingSlot.SetFunction(function);
}

// Presses the modifiers, then the key, and releases in reverse. Ctrl, Shift and C give six events:
// Ctrl, Shift and C down, then C, Shift and Ctrl up. Modifiers alone are enough; with nothing
// chosen, the old events stay.
bool MacroEditor::BuildCombination(const MacroInputs& inputs) {
    std::vector<KeyIndex> used;
    // With None the modifier flags stay as they were, so unchecking None brings them back.
    WorkingSlot.SetNoModifier(inputs.NoneChecked);
    if (!inputs.NoneChecked) {
        for (int m = 0; m < kModifierCount; ++m) {
            WorkingSlot.SetModifierFlag(static_cast<Modifier>(m), inputs.Modifiers[m]);
            if (inputs.Modifiers[m]) {
                used.push_back(kModifierKeys[m]);
            }
        }
    }
    if (inputs.CapturedKey == 0 && used.empty()) {
        return false;
    }
    ClearEvents();
    for (KeyIndex modifier : used) {
        AppendEvent(modifier, true);
    }
    if (inputs.CapturedKey != 0) {
        AppendEvent(inputs.CapturedKey, true);
        AppendEvent(inputs.CapturedKey, false);
    }
    for (auto it = used.rbegin(); it != used.rend(); ++it) {
        AppendEvent(*it, false);
    }
    return true;
}

// A count of 0 makes a single key without events; "3" gives six events, and "50" is cut to 20
// repeats.
bool MacroEditor::BuildRepeat(KeyIndex key, const std::string& repeatText) {
    if (key == 0) {
        return false;
    }
    const int count = std::min(RepeatValue(repeatText), kMaxRepeat);
    WorkingSlot.SetRepeatCount(static_cast<uint8_t>(count));
    ButtonFunction function = WorkingSlot.Function();
    if (count == 0) {
        function.SetSingleKey(key);
        WorkingSlot.SetFunction(function);
        return true;
    }
    function.SetSingleKey(0);
    WorkingSlot.SetFunction(function);
    ClearEvents();
    for (int i = 0; i < count; ++i) {
        AppendEvent(key, true);
        AppendEvent(key, false);
    }
    return true;
}

bool MacroEditor::BuildMacro(const MacroInputs& inputs) {
    // Checked before anything is cleared, so a refused build leaves the slot and its stored macro
    // as they were.
    if (static_cast<int>(inputs.EventLines.size()) > kMaxFunctionEvents || !HasSelection()) {
        return false;
    }
    ClearEvents();
    for (uint16_t line : inputs.EventLines) {
        // A line of 0x104 is a press of key 4, and 0x004 its release.
        AppendEvent(static_cast<KeyIndex>(line & kEventKeyMask), (line & kEventPressFlag) != 0);
    }
    // The count is stored beside the events rather than written out as events, so it may reach 255
    // instead of 20.
    WorkingSlot.SetRepeatCount(static_cast<uint8_t>(RepeatValue(inputs.RepeatText)));
    return StoreMacro(Selection);
}

bool MacroEditor::BuildFunction(bool commit, const MacroInputs& inputs, bool managerMode) {
    switch (WorkingSlot.Function().Kind()) {
        case FunctionCategory::KeyCombination:
            return BuildCombination(inputs);
        case FunctionCategory::RepeatedKey:
            return BuildRepeat(inputs.CapturedKey, inputs.RepeatText);
        case FunctionCategory::RepeatedClick: {
            // Any value other than right or middle counts as the left button.
            const KeyIndex button =
                inputs.ChosenButton == key::kMouseRight || inputs.ChosenButton == key::kMouseMiddle
                    ? inputs.ChosenButton
                    : key::kMouseLeft;
            return BuildRepeat(button, inputs.RepeatText);
        }
        case FunctionCategory::Macro: {
            const bool built = BuildMacro(inputs);
            // The return value reports the encoding, not whether the file was written.
            if (commit && managerMode) {
                SaveMacroLibrary();
            }
            return built;
        }
        default:
            return false;
    }
}

}  // namespace vantrel
