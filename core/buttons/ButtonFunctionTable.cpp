#include "core/buttons/ButtonFunctionTable.h"

#include <initializer_list>

namespace vantrel {

namespace {

struct Event {
    KeyIndex Key;
    bool Press;
};

constexpr Event Down(KeyIndex key) {
    return {key, true};
}
constexpr Event Up(KeyIndex key) {
    return {key, false};
}

using Cat = FunctionCategory;

CatalogueRow Row(Cat category, uint8_t label, KeyIndex singleKey,
                 std::initializer_list<Event> events, std::string_view menuItem,
                 std::string_view name) {
    ButtonFunction function;
    function.SetCategory(static_cast<uint8_t>(category));
    function.SetLabelString(label);
    function.SetSingleKey(singleKey);
    function.SetEventCount(static_cast<uint8_t>(events.size()));
    function.SetCountCheck(CountCheckFor(static_cast<uint8_t>(events.size())));
    int i = 0;
    for (const Event& event : events) {
        function.SetEvent(i++, event.Key, event.Press);
    }
    return {function, menuItem, {}, name};
}

// Modifier held around one key: +modifier, +key, -key, -modifier.
CatalogueRow ChordRow(Cat category, uint8_t label, KeyIndex modifier, KeyIndex key,
                      std::string_view menuItem, std::string_view name) {
    return Row(category, label, key::kNone, {Down(modifier), Down(key), Up(key), Up(modifier)},
               menuItem, name);
}

CatalogueRow WithSecondMenuItem(CatalogueRow row, std::string_view menuItem) {
    row.SecondMenuItem = menuItem;
    return row;
}

std::array<CatalogueRow, kCatalogueRowCount> BuildTable() {
    using namespace key;
    const KeyIndex ctrl = kLeftCtrl;
    const KeyIndex alt = kLeftAlt;
    const KeyIndex win = kLeftWin;
    const KeyIndex left = kMouseLeft;
    return {{
        WithSecondMenuItem(Row(Cat::Macro, 7, kNone, {}, "MacroManagement", "Macro"),
                           "MacroSelect"),
        Row(Cat::RepeatedKey, 17, kNone, {}, "KeyboardRepeat", "Keyboard keys"),
        Row(Cat::RepeatedClick, 18, kNone, {}, "MouseBtnRepeat", "Mouse click"),
        Row(Cat::KeyCombination, 19, kNone, {}, "HotKey", "Combo Key"),
        Row(Cat::MouseButton, 13, kMouseLeft, {}, "MouseBtnLeft", "Click"),
        Row(Cat::MouseButton, 14, kMouseRight, {}, "MouseBtnRight", "Right Click"),
        Row(Cat::MouseButton, 15, kMouseMiddle, {}, "MouseBtnMid", "Middle Button"),
        Row(Cat::MouseButton, 20, kMouseBackward, {}, "MouseBtn4B", "Backward"),
        Row(Cat::MouseButton, 21, kMouseForward, {}, "MouseBtn5F", "Forward"),
        Row(Cat::MouseButton, 16, kNone, {Down(left), Up(left), Down(left), Up(left)},
            "MouseBtnLDBClick", "Double Click"),
        Row(Cat::Multimedia, 22, kMediaSelect, {}, "MediaCenter", "Media player"),
        Row(Cat::Multimedia, 23, kPrevTrack, {}, "PreviousTrack", "Prev Track"),
        Row(Cat::Multimedia, 24, kNextTrack, {}, "NextTrack", "Next Track"),
        Row(Cat::Multimedia, 25, kPlayPause, {}, "PlayPause", "Play / Pause"),
        Row(Cat::Multimedia, 26, kStop, {}, "Stop", "Stop"),
        Row(Cat::Multimedia, 27, kMute, {}, "Mute", "Mute"),
        Row(Cat::Multimedia, 28, kVolumeUp, {}, "VolInc", "Volume +"),
        Row(Cat::Multimedia, 29, kVolumeDown, {}, "VolDec", "Volume -"),
        ChordRow(Cat::EditShortcut, 36, ctrl, Letter('C'), "Copy", "Copy"),
        ChordRow(Cat::EditShortcut, 37, ctrl, Letter('X'), "Cut", "Cut"),
        ChordRow(Cat::EditShortcut, 38, ctrl, Letter('N'), "New", "New"),
        ChordRow(Cat::EditShortcut, 39, ctrl, Letter('O'), "Open", "Open"),
        ChordRow(Cat::EditShortcut, 40, ctrl, Letter('V'), "Paste", "Paste"),
        ChordRow(Cat::EditShortcut, 41, ctrl, Letter('P'), "Print", "Print"),
        ChordRow(Cat::EditShortcut, 42, ctrl, Letter('Y'), "Repeat", "Redo"),
        ChordRow(Cat::EditShortcut, 43, ctrl, Letter('S'), "Save", "Save"),
        ChordRow(Cat::EditShortcut, 44, ctrl, Letter('A'), "SelectAll", "Select All"),
        ChordRow(Cat::EditShortcut, 45, ctrl, Letter('Z'), "Cancel", "Undo"),
        Row(Cat::WindowsCommand, 46, kMyComputer, {}, "MyComputer", "My computer"),
        Row(Cat::WindowsCommand, 47, kWwwHome, {}, "ACHome", "HOME"),
        ChordRow(Cat::WindowsCommand, 48, alt, Function(4), "CloseWindow", "Close windows"),
        ChordRow(Cat::WindowsCommand, 49, ctrl, Letter('F'), "Search", "Search"),
        Row(Cat::WindowsCommand, 50, kNone,
            {Down(alt), Down(kSpacebar), Up(kSpacebar), Up(alt), Down(Letter('X')),
             Up(Letter('X'))},
            "Max", "Maximized"),
        Row(Cat::WindowsCommand, 51, kNone,
            {Down(alt), Down(kSpacebar), Up(kSpacebar), Up(alt), Down(Letter('N')),
             Up(Letter('N'))},
            "Min", "Minimized"),
        ChordRow(Cat::WindowsCommand, 52, win, Letter('D'), "Desktop", "Show Desktop"),
        ChordRow(Cat::WindowsCommand, 53, win, Letter('R'), "Execute", "Run"),
        Row(Cat::WindowsCommand, 58, kEMail, {}, "WindowMail", "Mail"),
        Row(Cat::WindowsCommand, 59, kWwwSearch, {}, "WindowWebSearch", "WWW Search"),
        ChordRow(Cat::WindowsCommand, 60, alt, Letter('F'), "WindowFiles", "File"),
        Row(Cat::EditShortcut, 62, kLeftCtrl, {}, "KeyCtrl", "CTRL"),
        Row(Cat::EditShortcut, 63, kLeftAlt, {}, "KeyAlt", "ALT"),
        Row(Cat::EditShortcut, 64, kLeftShift, {}, "KeyShift", "SHIFT"),
        Row(Cat::EditShortcut, 57, kLeftWin, {}, "WindowGUI", "WIN"),
        Row(Cat::CpiFunction, 31, kNone, {}, "DpiInc", "CPI +"),
        Row(Cat::CpiFunction, 32, kNone, {}, "DpiDec", "CPI -"),
        Row(Cat::CpiFunction, 30, kNone, {}, "DpiCycle", "CPI cycle"),
        Row(Cat::CpiFunction, 4, kNone, {}, "FireKey", "Fire Key"),
        Row(Cat::CpiFunction, 56, kNone, {Up(kNone)}, "KeyDisable", "Disable"),
    }};
}

}  // namespace

const std::array<CatalogueRow, kCatalogueRowCount>& ButtonFunctionTable() {
    static const std::array<CatalogueRow, kCatalogueRowCount> table = BuildTable();
    return table;
}

std::optional<int> FindCatalogueRowByLabel(uint8_t labelString) {
    const auto& table = ButtonFunctionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Function.LabelString() == labelString) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> FindCatalogueRowByMenuItem(std::string_view menuItem) {
    if (menuItem.empty()) {
        return std::nullopt;
    }
    const auto& table = ButtonFunctionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].MenuItem == menuItem || table[i].SecondMenuItem == menuItem) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

bool IsClickFunction(const ButtonFunction& function) {
    return function.LabelString() == kClickLabelString;
}

}  // namespace vantrel
