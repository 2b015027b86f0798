/*
 * Turns a stored button slot back into what the user sees: the key, repeat count and event lines
 * of the macro window, and a one-line caption. DescribeButtonSlot chooses the caption by editor
 * mode and builds it on ReadRepeat, ClickChoice and ComboKey, so a caption follows the same
 * reading as the fields. Slots come in by const reference and no state is kept between calls. An
 * empty function reads back as key 0 or an empty list, not as an error.
 */
#include "core/macro/SlotReadBack.h"

#include <array>

#include "core/common/Utf16.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/KeyNameTable.h"
#include "core/macro/MacroEditor.h"

namespace vantrel {

namespace {

constexpr int kKeyPressImage = 0;
constexpr int kKeyReleaseImage = 1;
constexpr int kMousePressImage = 3;
constexpr int kMouseReleaseImage = 4;

// Indexed by distance from key::kMouseLeft, so the order must follow the key indexes.
constexpr std::array<std::string_view, 5> kMouseButtonNames = {"Left", "Right", "Middle",
                                                               "Backward", "Forward"};
constexpr std::array<std::string_view, kModifierCount> kModifierNames = {"Ctrl", "Shift", "Alt",
                                                                         "Win"};
constexpr UiString kClickChoices[] = {UiString::ClickChoiceLeft, UiString::ClickChoiceRight,
                                      UiString::ClickChoiceMiddle};

}  // namespace

KeyIndex ComboKey(const ButtonSlot& slot) {
    const ButtonFunction f = slot.Function();
    const int count = f.EventCount();
    if (count == 0) {
        return 0;
    }
    int position = 0;
    if (!slot.NoModifier()) {
        for (int m = 0; m < kModifierCount; ++m) {
            position += slot.ModifierFlag(static_cast<Modifier>(m)) ? 1 : 0;
        }
        // Each modifier accounts for a press and a release, so Ctrl and Shift alone make 2
        // modifiers and 4 events. With one more key the count is 6, and the key's press sits at
        // position 2, right after the modifier presses.
        if (2 * position == count) {
            return 0;  // modifiers only
        }
    }
    return position < kMaxFunctionEvents ? f.EventKey(position) : 0;
}

RepeatReadBack ReadRepeat(const ButtonSlot& slot) {
    const ButtonFunction f = slot.Function();
    // A single key takes precedence over recorded events and reads back with repeat 0, whatever
    // RepeatCount holds.
    if (f.SingleKey() != 0) {
        return {f.SingleKey(), 0};
    }
    if (f.EventCount() > 0) {
        return {f.EventKey(0), slot.RepeatCount()};
    }
    return {};
}

int ClickChoice(KeyIndex button) {
    switch (button) {
        case key::kMouseRight:
            return 1;
        case key::kMouseMiddle:
            return 2;
        default:
            return 0;
    }
}

std::string_view MouseButtonName(KeyIndex key) {
    if (key >= key::kMouseLeft && key <= key::kMouseForward) {
        return kMouseButtonNames[key - key::kMouseLeft];
    }
    return {};
}

std::vector<MacroEventLine> MacroEventLines(const ButtonSlot& slot) {
    const ButtonFunction f = slot.Function();
    std::vector<MacroEventLine> lines;
    // The stored count is capped at the event capacity, so a larger number in the slot cannot lead
    // the loop past the last event.
    const int count = std::min<int>(f.EventCount(), kMaxFunctionEvents);
    for (int i = 0; i < count; ++i) {
        const KeyIndex key = f.EventKey(i);
        const bool press = f.IsPress(i);
        const uint16_t data = static_cast<uint16_t>(key | (press ? kEventPressFlag : 0));
        // Mouse names are tried first so that buttons get images 3 and 4. A press of key index 137
        // gives "Middle", data 0x189 and image 3.
        if (const std::string_view mouse = MouseButtonName(key); !mouse.empty()) {
            lines.push_back(
                {std::string(mouse), data, press ? kMousePressImage : kMouseReleaseImage});
        } else if (const std::string_view name = KeyIndexName(key); !name.empty()) {
            lines.push_back({std::string(name), data, press ? kKeyPressImage : kKeyReleaseImage});
        }
    }
    return lines;
}

int ShownMacroRepeat(const ButtonSlot& slot) {
    return slot.RepeatCount() == 0 ? 1 : slot.RepeatCount();
}

std::u16string DescribeButtonSlot(SlotEditor mode, const ButtonSlot& slot) {
    switch (mode) {
        case SlotEditor::MacroManager:
        case SlotEditor::MacroSelect: {
            // The name is terminated in a copy, which leaves the caller's slot as it was.
            ButtonSlot named = slot;
            named.TerminateName();
            return named.SlotName();
        }
        case SlotEditor::RepeatedClick: {
            // An empty slot gives key 0, which ClickChoice maps to 0, so its caption is that of a
            // left click.
            const int choice = ClickChoice(ReadRepeat(slot).Key);
            return ToUtf16(std::string(GetUiString(kClickChoices[choice])) +
                           std::string(GetUiString(UiString::ClickSuffix)));
        }
        case SlotEditor::RepeatedKey:
            return ToUtf16(KeyIndexName(ReadRepeat(slot).Key));
        case SlotEditor::KeyCombination: {
            std::string text;
            auto add = [&text](std::string_view part) {
                // An empty part adds no text and no '+', so a combination without a named key does
                // not end in a separator.
                if (part.empty()) {
                    return;
                }
                if (!text.empty()) {
                    text += '+';
                }
                text += part;
            };
            if (!slot.NoModifier()) {
                // Modifiers appear in the order of the Modifier values, not in the order they were
                // pressed.
                for (int m = 0; m < kModifierCount; ++m) {
                    if (slot.ModifierFlag(static_cast<Modifier>(m))) {
                        add(kModifierNames[m]);
                    }
                }
            }
            add(KeyIndexName(ComboKey(slot)));
            return ToUtf16(text);
        }
        case SlotEditor::None:
            break;  // the function's own label names it
    }
    return {};
}

}  // namespace vantrel
