#pragma once

// A mode of the macro window. The window is the shell (skin, OK and Cancel, the keyboard
// capture); each mode's panel sets up its controls, shows the slot and takes its clicks.

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "core/macro/MacroEditor.h"
#include "skin/widgets/SkinView.h"
#include "ui/UiText.h"
#include "ui/macro/EventListPanel.h"

namespace vantrel {

class SkinMessageBox;

// What the window's panels share: its skin and widgets, the editor and what the user chose.
struct MacroWindowParts {
    MacroEditor& Editor;
    SkinView& View;
    QLineEdit& KeyField;
    QLineEdit& RepeatField;
    QLineEdit& NameEdit;
    QListWidget& MacroList;
    EventListPanel& Events;
    QMenu& Choice;
    SkinMessageBox* Messages;
    std::filesystem::path SkinDir;
    Skin* Shown = nullptr;  // the skin of the current opening
    KeyIndex CapturedKey = 0;
    KeyIndex ChosenButton = key::kMouseLeft;
    std::pair<int, int> RepeatRange;  // the repeat field's limits
    // Lays a widget over a skin control, which is then neither drawn nor hit.
    std::function<void(QWidget* widget, const std::string& control)> Place;
    // Shows the working slot again; full: its repeat and delay settings too.
    std::function<void(bool full)> ShowSlot;
    // Takes keys from the keyboard (true) or lets them go (false).
    std::function<void(bool on)> SetCapture;
    // What the window's controls hold, for encoding the slot.
    std::function<MacroInputs()> Inputs;
};

// The modifier boxes, in the order of Modifier.
inline constexpr std::array<const char*, kModifierCount> kModifierBoxes = {"Ctrl", "Shift", "Alt",
                                                                           "Win+"};

// What the controls hold, for encoding the slot.
MacroInputs ReadMacroInputs(const MacroWindowParts& parts);

class MacroPanel {
public:
    explicit MacroPanel(MacroWindowParts& parts) : parts_(parts) {}
    virtual ~MacroPanel() = default;

    // Groups the skin's boxes and places the widgets this mode uses.
    virtual void SetUp() = 0;
    // Shows the working slot in this mode's controls.
    virtual void ShowSlot(bool /*full*/) {}
    // True when the click was this mode's and has been handled.
    virtual bool HandleClick(SkinControl& /*control*/) { return false; }
    // Before the slot is encoded on OK.
    virtual void BeforeFinish() {}
    // Whether keys typed go to the key field.
    virtual bool CapturesKeys() const { return false; }
    // Captions and accessible names this mode adds, in the selected language.
    virtual void ApplyCaptions() {}

    // A macro slot: its event lines; full: its repeat and delay settings too.
    void ShowMacroSlot(bool full);

protected:
    Skin& Shown() const { return *parts_.Shown; }

    MacroWindowParts& parts_;
};

}  // namespace vantrel
