#pragma once

// The Button page: six fields naming each button's function, the popup menu of functions, the
// rule that one button keeps the left click, and the assignment itself.

#include <QDialog>
#include <QMenu>
#include <filesystem>
#include <functional>
#include <string>

#include "core/buttons/ButtonSlot.h"
#include "core/profile/ProfileBank.h"
#include "skin/Skin.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroWindow.h"

namespace vantrel {

class SkinView;

// The editor a menu item opens, and its skin file.
SlotEditor EditorOfMenuItem(const std::string& item);
const char* EditorSkin(SlotEditor editor);

// Copies a catalogue row into slot b, or runs the row's editor on a copy of the slot and keeps
// the result on OK. True when the slot changed.
using SlotEditorRunner =
    std::function<QDialog::DialogCode(SlotEditor editor, const char* skin, ButtonSlot& slot)>;
bool AssignFunction(MouseProfile& profile, int button, int row, SlotEditor editor,
                    const SlotEditorRunner& runEditor);

// The caption of a slot: the editor's description for combinations, repeats and macros, else the
// function's name in the selected language.
QString SlotCaption(const ButtonSlot& slot);

class ButtonPage {
public:
    ButtonPage(Skin& page, SkinView& view, ProfileBank& bank);

    // Shows the left-click notice.
    std::function<void()> ShowClickHint;
    // Runs an editor window on a slot; 1 for OK.
    SlotEditorRunner RunEditor;
    // Called after a menu or window closed, so every skin forgets its pressed state.
    std::function<void()> ReleaseSkins;

    // The button fields, their mouse pictures from mouseImages, the common controls.
    void SetUp(const std::filesystem::path& mouseImages);
    // Captions, menu captions and accessible names in the selected language.
    void ApplyCaptions();
    void ApplyMenuCaptions();
    // The editors open in the window macroWindow gives (made when first asked for), the
    // left-click notice in messages.
    void UseWindows(std::function<MacroWindow&()> macroWindow, SkinMessageBox& messages,
                    const std::filesystem::path& skinDir);
    void RefreshButtonCaptions(int button = -1);
    // True when the control was one of the page's own.
    bool HandleControl(SkinControl& button);
    // The menu item picked for the button whose field opened the menu.
    void OnMenuItem(QAction* item);

    QMenu& Menu() { return menu_; }
    // Opens the function menu for button b (0..5), as a click on its field does. False when the
    // left-click rule keeps it closed.
    bool OpenMenu(int button);

private:
    void BuildMenu();
    QAction* Item(QMenu& menu, const char* name, int row);

    Skin& page_;
    SkinView& view_;
    ProfileBank& bank_;
    QMenu menu_;
    int menuButton_ = 0;  // the button whose field opened the menu
};

}  // namespace vantrel
