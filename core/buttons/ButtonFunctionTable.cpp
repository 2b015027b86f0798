/*
 * Builds the catalogue of 48 button functions once and finds rows by label string or menu item.
 * BuildTable lists the rows through Row, which fills a zeroed record, and ChordRow, which passes
 * Row the four events of a held modifier. The searches and outside callers share the one constant
 * table behind ButtonFunctionTable. A row's place in the list is its number, on which both the
 * constants in namespace row and the search results depend.
 */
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

// Fields not set here stay zero, ButtonIndex among them. The label is cut to its low byte and the
// label search compares that byte, so two labels 256 apart would clash.
CatalogueRow Row(Cat category, UiString label, KeyIndex singleKey,
                 std::initializer_list<Event> events, std::string_view menuItem,
                 std::string_view name) {
    ButtonFunction function;
    function.SetCategory(static_cast<uint8_t>(category));
    // The record keeps the string's number: it is what profile files store.
    function.SetLabelString(static_cast<uint8_t>(label));
    // No row of the table has both a single key and events; the macro, repeat, combo and CPI rows
    // have neither.
    function.SetSingleKey(singleKey);
    function.SetEventCount(static_cast<uint8_t>(events.size()));
    // The check byte must follow the count: four events give 4 XOR 0x5A = 0x5E, and none gives
    // 0x5A.
    function.SetCountCheck(CountCheckFor(static_cast<uint8_t>(events.size())));
    // List order becomes event order. A list of more than 40 events would make SetEvent throw,
    // since the key of event 40 would be byte 51, just past the record.
    int i = 0;
    for (const Event& event : events) {
        function.SetEvent(i++, event.Key, event.Press);
    }
    // The views point at the caller's text, which must outlive the row, as the string literals in
    // BuildTable do.
    return {function, menuItem, {}, name};
}

// Modifier held around one key: +modifier, +key, -key, -modifier.
CatalogueRow ChordRow(Cat category, UiString label, KeyIndex modifier, KeyIndex key,
                      std::string_view menuItem, std::string_view name) {
    return Row(category, label, key::kNone, {Down(modifier), Down(key), Up(key), Up(modifier)},
               menuItem, name);
}

CatalogueRow WithSecondMenuItem(CatalogueRow row, std::string_view menuItem) {
    row.SecondMenuItem = menuItem;
    return row;
}

// Inserting or moving a row shifts the numbers after it, so kCpiCycle (45) and kDisable (47) would
// name other rows. One row too many does not compile, but one too few does and leaves an empty row
// at the end.
std::array<CatalogueRow, kCatalogueRowCount> BuildTable() {
    using namespace key;
    const KeyIndex ctrl = kLeftCtrl;
    const KeyIndex alt = kLeftAlt;
    const KeyIndex win = kLeftWin;
    const KeyIndex left = kMouseLeft;
    // Copy becomes +127, +3, -3, -127, which is a count of 4 and a press mask of 0x03; Double
    // Click alternates and gets 0x05. Maximized lets go of Alt before it taps X, so its six events
    // give 0x13. Disable has one release of key 0: its mask is empty, but its count is 1, not 0.
    return {{
        WithSecondMenuItem(Row(Cat::Macro, UiString::Macro, kNone, {}, "MacroManagement", "Macro"),
                           "MacroSelect"),
        Row(Cat::RepeatedKey, UiString::RepeatedKey, kNone, {}, "KeyboardRepeat", "Keyboard keys"),
        Row(Cat::RepeatedClick, UiString::RepeatedClick, kNone, {}, "MouseBtnRepeat",
            "Mouse click"),
        Row(Cat::KeyCombination, UiString::ComboKey, kNone, {}, "HotKey", "Combo Key"),
        Row(Cat::MouseButton, UiString::Click, kMouseLeft, {}, "MouseBtnLeft", "Click"),
        Row(Cat::MouseButton, UiString::RightClick, kMouseRight, {}, "MouseBtnRight",
            "Right Click"),
        Row(Cat::MouseButton, UiString::MiddleButton, kMouseMiddle, {}, "MouseBtnMid",
            "Middle Button"),
        Row(Cat::MouseButton, UiString::Backward, kMouseBackward, {}, "MouseBtn4B", "Backward"),
        Row(Cat::MouseButton, UiString::Forward, kMouseForward, {}, "MouseBtn5F", "Forward"),
        Row(Cat::MouseButton, UiString::DoubleClick, kNone,
            {Down(left), Up(left), Down(left), Up(left)}, "MouseBtnLDBClick", "Double Click"),
        Row(Cat::Multimedia, UiString::MediaPlayer, kMediaSelect, {}, "MediaCenter",
            "Media player"),
        Row(Cat::Multimedia, UiString::MediaPrevTrack, kPrevTrack, {}, "PreviousTrack",
            "Prev Track"),
        Row(Cat::Multimedia, UiString::MediaNextTrack, kNextTrack, {}, "NextTrack", "Next Track"),
        Row(Cat::Multimedia, UiString::MediaPlayPause, kPlayPause, {}, "PlayPause", "Play / Pause"),
        Row(Cat::Multimedia, UiString::MediaStop, kStop, {}, "Stop", "Stop"),
        Row(Cat::Multimedia, UiString::MediaMute, kMute, {}, "Mute", "Mute"),
        Row(Cat::Multimedia, UiString::MediaVolumeUp, kVolumeUp, {}, "VolInc", "Volume +"),
        Row(Cat::Multimedia, UiString::MediaVolumeDown, kVolumeDown, {}, "VolDec", "Volume -"),
        ChordRow(Cat::EditShortcut, UiString::EditCopy, ctrl, Letter('C'), "Copy", "Copy"),
        ChordRow(Cat::EditShortcut, UiString::EditCut, ctrl, Letter('X'), "Cut", "Cut"),
        ChordRow(Cat::EditShortcut, UiString::EditNew, ctrl, Letter('N'), "New", "New"),
        ChordRow(Cat::EditShortcut, UiString::EditOpen, ctrl, Letter('O'), "Open", "Open"),
        ChordRow(Cat::EditShortcut, UiString::EditPaste, ctrl, Letter('V'), "Paste", "Paste"),
        ChordRow(Cat::EditShortcut, UiString::EditPrint, ctrl, Letter('P'), "Print", "Print"),
        ChordRow(Cat::EditShortcut, UiString::EditRedo, ctrl, Letter('Y'), "Repeat", "Redo"),
        ChordRow(Cat::EditShortcut, UiString::EditSave, ctrl, Letter('S'), "Save", "Save"),
        ChordRow(Cat::EditShortcut, UiString::EditSelectAll, ctrl, Letter('A'), "SelectAll",
                 "Select All"),
        ChordRow(Cat::EditShortcut, UiString::EditUndo, ctrl, Letter('Z'), "Cancel", "Undo"),
        Row(Cat::WindowsCommand, UiString::WindowsMyComputer, kMyComputer, {}, "MyComputer",
            "My computer"),
        Row(Cat::WindowsCommand, UiString::WindowsHome, kWwwHome, {}, "ACHome", "HOME"),
        ChordRow(Cat::WindowsCommand, UiString::WindowsCloseWindow, alt, Function(4), "CloseWindow",
                 "Close windows"),
        ChordRow(Cat::WindowsCommand, UiString::WindowsSearch, ctrl, Letter('F'), "Search",
                 "Search"),
        Row(Cat::WindowsCommand, UiString::WindowsMaximize, kNone,
            {Down(alt), Down(kSpacebar), Up(kSpacebar), Up(alt), Down(Letter('X')),
             Up(Letter('X'))},
            "Max", "Maximized"),
        Row(Cat::WindowsCommand, UiString::WindowsMinimize, kNone,
            {Down(alt), Down(kSpacebar), Up(kSpacebar), Up(alt), Down(Letter('N')),
             Up(Letter('N'))},
            "Min", "Minimized"),
        ChordRow(Cat::WindowsCommand, UiString::WindowsShowDesktop, win, Letter('D'), "Desktop",
                 "Show Desktop"),
        ChordRow(Cat::WindowsCommand, UiString::WindowsRun, win, Letter('R'), "Execute", "Run"),
        Row(Cat::WindowsCommand, UiString::WindowsMail, kEMail, {}, "WindowMail", "Mail"),
        Row(Cat::WindowsCommand, UiString::WindowsWebSearch, kWwwSearch, {}, "WindowWebSearch",
            "WWW Search"),
        ChordRow(Cat::WindowsCommand, UiString::WindowsFile, alt, Letter('F'), "WindowFiles",
                 "File"),
        Row(Cat::EditShortcut, UiString::KeyCtrl, kLeftCtrl, {}, "KeyCtrl", "CTRL"),
        Row(Cat::EditShortcut, UiString::KeyAlt, kLeftAlt, {}, "KeyAlt", "ALT"),
        Row(Cat::EditShortcut, UiString::KeyShift, kLeftShift, {}, "KeyShift", "SHIFT"),
        Row(Cat::EditShortcut, UiString::KeyWin, kLeftWin, {}, "WindowGUI", "WIN"),
        Row(Cat::CpiFunction, UiString::CpiUp, kNone, {}, "DpiInc", "CPI +"),
        Row(Cat::CpiFunction, UiString::CpiDown, kNone, {}, "DpiDec", "CPI -"),
        Row(Cat::CpiFunction, UiString::CpiCycle, kNone, {}, "DpiCycle", "CPI cycle"),
        Row(Cat::CpiFunction, UiString::FireKey, kNone, {}, "FireKey", "Fire Key"),
        Row(Cat::CpiFunction, UiString::Disable, kNone, {Up(kNone)}, "KeyDisable", "Disable"),
    }};
}

}  // namespace

const std::array<CatalogueRow, kCatalogueRowCount>& ButtonFunctionTable() {
    // Built on the first call, and only once even if threads race to it; the reference stays good
    // until the program ends.
    static const std::array<CatalogueRow, kCatalogueRowCount> table = BuildTable();
    return table;
}

// The result counts from 0 like the constants in namespace row. Row 0 is a real match, so callers
// must test the optional and not the number.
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
    // Every row but the macro row has an empty SecondMenuItem, so without this test an empty name
    // would match row 1.
    if (menuItem.empty()) {
        return std::nullopt;
    }
    const auto& table = ButtonFunctionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Both names of the macro row, MacroManagement and MacroSelect, lead to row 0. The match
        // is exact, including case.
        if (table[i].MenuItem == menuItem || table[i].SecondMenuItem == menuItem) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Only the label decides; category and key are not looked at. Double Click has its own label and
// does not count.
bool IsClickFunction(const ButtonFunction& function) {
    return function.LabelString() == kClickLabelString;
}

}  // namespace vantrel
