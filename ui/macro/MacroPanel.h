#pragma once

// A mode of the macro window. The window is the shell (skin, OK and Cancel, the keyboard
// capture); each mode's panel sets up its controls, shows the slot and takes its clicks.

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <array>
#include <filesystem>
#include <string>
#include <utility>

#include "core/macro/MacroEditor.h"
#include "skin/widgets/SkinView.h"
#include "ui/ControlNames.h"
#include "ui/UiText.h"
#include "ui/macro/EventListPanel.h"

namespace vantrel {

class SkinMessageBox;

// How much of the working slot a panel shows again: its event lines, or its repeat and delay
// settings too.
enum class SlotView { EventLines, Full };

// What a panel asks of the window around it.
class MacroWindowHost {
public:
    // Lays a widget over a skin control, which is then neither drawn nor hit.
    virtual void Place(QWidget* widget, const std::string& control) = 0;
    // Shows the working slot again.
    virtual void ShowSlot(SlotView view) = 0;
    // Takes keys from the keyboard (true) or lets them go (false).
    virtual void SetCapture(bool on) = 0;
    // What the window's controls hold, for encoding the slot.
    virtual MacroInputs Inputs() const = 0;

protected:
    ~MacroWindowHost() = default;
};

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
    MacroWindowHost& Window;
    Skin* Shown = nullptr;  // the skin of the current opening
    KeyIndex CapturedKey = 0;
    KeyIndex ChosenButton = key::kMouseLeft;
    std::pair<int, int> RepeatRange;  // the repeat field's limits
};

// The modifier boxes, in the order of Modifier.
inline constexpr std::array<const char*, kModifierCount> kModifierBoxes = {
    control::kCtrlBox, control::kShiftBox, control::kAltBox, control::kWinBox};

// What the controls hold, for encoding the slot.
MacroInputs ReadMacroInputs(const MacroWindowParts& parts);

class MacroPanel {
public:
    explicit MacroPanel(MacroWindowParts& parts) : parts_(parts) {}
    virtual ~MacroPanel() = default;

    // Groups the skin's boxes and places the widgets this mode uses.
    virtual void SetUp() = 0;
    // Shows the working slot in this mode's controls.
    virtual void ShowSlot(SlotView /*view*/) {}
    // True when the click was this mode's and has been handled.
    virtual bool HandleClick(SkinControl& /*control*/) { return false; }
    // Before the slot is encoded on OK.
    virtual void BeforeFinish() {}
    // Whether keys typed go to the key field.
    virtual bool CapturesKeys() const { return false; }
    // Captions and accessible names this mode adds, in the selected language.
    virtual void ApplyCaptions() {}

    // A macro slot.
    void ShowMacroSlot(SlotView view);

protected:
    Skin& Shown() const { return *parts_.Shown; }

    MacroWindowParts& parts_;
};

}  // namespace vantrel
