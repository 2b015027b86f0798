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
#include "core/settings/AppSettings.h"
#include "skin/Skin.h"
#include "ui/pages/Page.h"
#include "ui/pages/PageHost.h"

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

// RefreshButtonCaptions' button: all six.
inline constexpr int kAllButtons = -1;

class ButtonPage final : public Page {
public:
    ButtonPage(Skin& page, SkinView& view, ProfileBank& bank, const AppSettings& settings,
               PageHost& host);

    // The button fields, their mouse pictures from mouseImages, the common controls.
    void SetUp(const std::filesystem::path& mouseImages);
    // Captions, menu captions and accessible names in the selected language.
    void ApplyCaptions() override;
    void ApplyMenuCaptions();
    void Refresh() override;
    void ShowColours() override;
    void RefreshButtonCaptions(int button = kAllButtons);
    ControlOutcome HandleControl(SkinControl& button) override;
    // The menu item picked for the button whose field opened the menu.
    void HandleMenuItem(QAction* item);
    // Runs an editor window on slot, as the menu's editor items do.
    QDialog::DialogCode RunEditor(SlotEditor editor, ButtonSlot& slot);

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
    const AppSettings& settings_;
    PageHost& host_;
    QMenu menu_;
    int menuButton_ = 0;  // the button whose field opened the menu
};

}  // namespace vantrel
