#pragma once

// How a stored slot reads back into the macro window's fields, and the caption the Button page
// shows for an edited slot.

#include <string>
#include <vector>

#include "core/buttons/ButtonSlot.h"

namespace vantrel {

// The key a key combination shows: the one after its modifiers, 0 when it has none.
KeyIndex ComboKey(const ButtonSlot& slot);

// The key or mouse button of a repeated key or click, and the repeat count shown.
struct RepeatReadBack {
    KeyIndex Key = 0;
    int Repeat = 0;
};
RepeatReadBack ReadRepeat(const ButtonSlot& slot);

// 0, 1, 2 for the left, right and middle button of a repeated click (the "LB", "RB", "MB"
// strings); anything but right and middle counts as left.
int ClickChoice(KeyIndex button);

// The event list of a macro: key events with state image 0 (press) / 1 (release), mouse-button
// events with 3 / 4; events whose key has no name are left out.
struct MacroEventLine {
    std::string Caption;
    uint16_t Data = 0;  // key index, plus 0x100 for a press
    int StateImage = 0;
    friend bool operator==(const MacroEventLine&, const MacroEventLine&) = default;
};
std::vector<MacroEventLine> MacroEventLines(const ButtonSlot& slot);
// The repeat a macro shows: its RepeatCount, 1 when that is 0.
int ShownMacroRepeat(const ButtonSlot& slot);

// Name of a mouse button key index 135..139 ("Left" ... "Forward"), empty for other keys.
std::string_view MouseButtonName(KeyIndex key);

// The editor a button function opens, by what it edits: the macro window's modes. None for a
// function that is set at once.
enum class SlotEditor {
    None = -1,
    KeyCombination = 0,
    RepeatedClick = 1,
    RepeatedKey = 2,
    MacroManager = 3,
    MacroSelect = 4,
};

// The Button page's caption of a slot edited in the given mode, in the selected language.
std::u16string DescribeButtonSlot(SlotEditor mode, const ButtonSlot& slot);

}  // namespace vantrel
