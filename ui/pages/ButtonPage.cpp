/*
 * Shows what each mouse button of the current profile does and lets the user change it through a
 * popup menu. Menu items carry a catalogue row as a property and a name that may select an editor.
 * A click on a field goes through OpenMenu, which remembers the button; the picked item comes back
 * to HandleMenuItem, which passes that button and row to AssignFunction. The menu is built without
 * text in the constructor, and ApplyCaptions fills it in for the language. Button indexes start at
 * 0, while control names count from 1.
 */
#include "ui/pages/ButtonPage.h"

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/Utf16.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"
#include "skin/widgets/SkinMenu.h"
#include "skin/widgets/SkinView.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"
#include "ui/pages/LightColour.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

// Zero-based, so this is the sixth field, the one named by ButtonField(6).
constexpr int kCpiCycleButton = 5;
// Dynamic property tying a menu action to its row in ButtonFunctionTable. Actions without it, such
// as the submenu headings, cannot be assigned to a button.
constexpr const char* kRowProperty = "vantrelRow";
constexpr int kCaptionIndent = 2;

// The button fields by button number less one.
const std::array<std::string, kButtonCount>& Fields() {
    // Built on the first call and kept for the rest of the run, so HandleControl can compare names
    // on each click without making the strings again. Entry 0 holds ButtonField(1).
    static const std::array<std::string, kButtonCount> fields = [] {
        std::array<std::string, kButtonCount> names;
        for (int b = 0; b < kButtonCount; ++b) {
            names[b] = control::ButtonField(b + 1);
        }
        return names;
    }();
    return fields;
}

}  // namespace

// Matches the object names given in BuildMenu, which do not follow the language. A name not listed
// here, such as MouseBtnLeft, gives None, and AssignFunction then stores the row without opening a
// window. An item renamed in one place but not the other would lose its editor.
SlotEditor EditorOfMenuItem(const std::string& item) {
    if (item == "HotKey")
        return SlotEditor::KeyCombination;
    if (item == "MouseBtnRepeat")
        return SlotEditor::RepeatedClick;
    if (item == "KeyboardRepeat")
        return SlotEditor::RepeatedKey;
    if (item == "MacroManagement")
        return SlotEditor::MacroManager;
    if (item == "MacroSelect")
        return SlotEditor::MacroSelect;
    return SlotEditor::None;
}

// None falls to the empty string. The results are literals, so the pointer stays valid for the
// caller. AssignFunction hands it to the runner; ButtonPage's own runner ignores it and passes on
// just the editor and the slot.
const char* EditorSkin(SlotEditor editor) {
    switch (editor) {
        case SlotEditor::KeyCombination:
            return "skin_combo.ini";
        case SlotEditor::RepeatedClick:
            return "skin_fire_button.ini";
        case SlotEditor::RepeatedKey:
            return "skin_keyboard.ini";
        case SlotEditor::MacroManager:
            return "skin_macro_manager.ini";
        case SlotEditor::MacroSelect:
            return "skin_select_macro.ini";
        default:
            return "";
    }
}

// Works on a copy of the slot and writes it back last, so a cancelled editor or an empty runEditor
// leaves the profile as it was. The row must exist in the table, as at() throws for one out of
// range.
bool AssignFunction(MouseProfile& profile, int button, int row, SlotEditor editor,
                    const SlotEditorRunner& runEditor) {
    const ButtonFunction& function = ButtonFunctionTable().at(row).Function;
    ButtonSlot slot = profile.Slot(button);
    if (editor == SlotEditor::None) {
        slot.SetFunction(function);  // the head stays as it was
        profile.SetSlot(button, slot);
        return true;
    }
    // An editor on a button that already has this kind of function starts from its settings.
    if (slot.Function().LabelString() != function.LabelString()) {
        slot.SetFunction(function);
    }
    if (!runEditor || runEditor(editor, EditorSkin(editor), slot) != QDialog::Accepted) {
        return false;
    }
    profile.SetSlot(button, slot);
    return true;
}

// The function's category picks the editor whose description is used, so the text can reflect the
// slot's settings and not just the kind of function. Macro slots are described through
// MacroSelect, even when they were assigned through the MacroManager editor.
QString SlotCaption(const ButtonSlot& slot) {
    const ButtonFunction f = slot.Function();
    auto describe = [&slot](SlotEditor mode) {
        return QString::fromStdU16String(DescribeButtonSlot(mode, slot));
    };
    switch (f.Kind()) {
        case FunctionCategory::KeyCombination:
            return describe(SlotEditor::KeyCombination);
        case FunctionCategory::RepeatedKey:
            return describe(SlotEditor::RepeatedKey);
        case FunctionCategory::Macro:
            return describe(SlotEditor::MacroSelect);
        case FunctionCategory::RepeatedClick:
            return describe(SlotEditor::RepeatedClick);
        default:
            return UiLabel(f.LabelString());
    }
}

ButtonPage::ButtonPage(Skin& page, SkinView& view, ProfileBank& bank, const AppSettings& settings,
                       PageHost& host)
    : page_(page), view_(view), bank_(bank), settings_(settings), host_(host) {
    BuildMenu();
}

// Caption styles are set here with empty text, which ApplyCaptions and RefreshButtonCaptions fill
// in, so this belongs before them. A field the skin lacks is passed over.
void ButtonPage::SetUp(const std::filesystem::path& mouseImages) {
    SetUpCommonControls(page_);
    for (int j = 1; j <= kButtonCount; ++j) {
        if (SkinControl* field = page_.FindButton(control::ButtonField(j))) {
            // A copy of the field's rectangle: moving its left edge insets the text and leaves the
            // field's own area unchanged.
            SkinRect caption = field->MainArea.Rect;
            caption.Left += kCaptionIndent;
            page_.SetCaptionStyle(field->Name, {},
                                  {.Align = CaptionAlign::Left,
                                   .FontSize = kCaptionFontSize,
                                   .TextColour = kSkinWhite,
                                   .Rect = caption});
            page_.LinkImageArea(field->Name, control::Numbered(control::kButtonPicturePrefix, j));
            page_.MarkOpensMenu(field->Name);
        }
    }
    page_.MakeSwatch(control::kLightColour);
    page_.SetCaptionStyle(
        control::kMacroEdit, {},
        {.Align = CaptionAlign::Centre, .FontSize = kCaptionFontSize, .TextColour = kSkinWhite});
    // The picture control is hidden and lends its rectangle to the images of the button fields.
    // Each field gets the shared MouseImage0.jpg and a lit picture of its own; field 3 takes the
    // control's name followed by 3.jpg. If the skin has no such control, no pictures are loaded.
    if (SkinControl* image = page_.FindButton(control::kMouseImage)) {
        image->Shown = false;
        for (int j = 1; j <= kButtonCount; ++j) {
            const std::string lit = control::kMouseImage + std::to_string(j) + ".jpg";
            page_.LoadButtonImages(control::ButtonField(j), mouseImages, "MouseImage0.jpg", lit,
                                   lit, image->MainArea.Rect, "");
        }
    }
}

QDialog::DialogCode ButtonPage::RunEditor(SlotEditor editor, ButtonSlot& slot) {
    return host_.RunSlotEditor(editor, slot);
}

// The field captions depend on the language as well as on the slots, so they are rebuilt here too.
// RefreshButtonCaptions presents the page itself, after RedrawAll.
void ButtonPage::ApplyCaptions() {
    ApplyCommonCaptions(page_);
    page_.SetCaption(control::kMacroEdit, Ui(UiString::MacroSetting));
    page_.RedrawAll();
    ApplyMenuCaptions();
    RefreshButtonCaptions();
    for (int j = 1; j <= kButtonCount; ++j) {
        page_.SetAccessibleName(control::ButtonField(j), AccessibleCaption(AccessibleText::Button) +
                                                             " " + QString::number(j));
    }
    page_.SetAccessibleName(control::kLightColour, AccessibleCaption(AccessibleText::LightColour));
    page_.SetAccessibleName(control::kMouseImage, AccessibleCaption(AccessibleText::MousePicture));
}

// The text stays empty until ApplyMenuCaptions runs. Other methods recognise the item by its
// object name, and HandleMenuItem assigns the row stored on it. The menu owns the returned action.
QAction* ButtonPage::Item(QMenu& menu, const char* name, int row) {
    QAction* item = menu.addAction(QString());
    item->setObjectName(name);
    item->setProperty(kRowProperty, row);
    return item;
}

// Items appear in the order they are added. Each name given to FindCatalogueRowByMenuItem must
// have a catalogue row, because the result is dereferenced directly. The two macro items take
// row::kMacro instead of a lookup.
void ButtonPage::BuildMenu() {
    Item(menu_, "MacroManagement", row::kMacro);
    for (const char* name :
         {"MouseBtnLeft", "MouseBtnRight", "MouseBtnMid", "MouseBtn5F", "MouseBtn4B",
          "MouseBtnLDBClick", "HotKey", "KeyboardRepeat", "MouseBtnRepeat"}) {
        Item(menu_, name, *FindCatalogueRowByMenuItem(name));
    }
    const std::pair<const char*, std::vector<const char*>> submenus[] = {
        {"Editor",
         {"Copy", "Cut", "New", "Open", "Paste", "Print", "Repeat", "Save", "SelectAll", "Cancel",
          "KeyCtrl", "KeyAlt", "KeyShift", "WindowGUI"}},
        {"MultiMedia",
         {"MediaCenter", "PreviousTrack", "NextTrack", "PlayPause", "Stop", "Mute", "VolInc",
          "VolDec"}},
        {"Window",
         {"MyComputer", "WindowMail", "ACHome", "WindowWebSearch", "CloseWindow", "Search", "Max",
          "Min", "WindowFiles", "Desktop", "Execute"}},
        {"Macro", {"MacroSelect"}},
    };
    for (const auto& [name, items] : submenus) {
        QMenu* sub = menu_.addMenu(QString());
        // The heading gets a name but no row property, so ApplyMenuCaptions can title it and
        // HandleMenuItem ignores it.
        sub->menuAction()->setObjectName(name);
        for (const char* item : items) {
            Item(*sub, item,
                 std::string(item) == "MacroSelect" ? row::kMacro
                                                    : *FindCatalogueRowByMenuItem(item));
        }
    }
    for (const char* name : {"DpiCycle", "DpiInc", "DpiDec", "FireKey", "KeyDisable"}) {
        Item(menu_, name, *FindCatalogueRowByMenuItem(name));
    }
    for (QAction* action : menu_.actions()) {
        if (action->objectName() == "Macro") {
            action->setVisible(false);  // the macro-select item is never offered here
        }
    }
    DressPopupMenu(&menu_, [this](QAction* item) { HandleMenuItem(item); });
}

// Walks the menu and calls itself for each submenu; it is a std::function because a plain lambda
// cannot call itself by name. The two macro items share one row, so they are told apart by name
// before the row is used, or both would get the same label.
void ButtonPage::ApplyMenuCaptions() {
    std::function<void(QMenu&)> caption = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            const std::string name = action->objectName().toStdString();
            if (QMenu* sub = action->menu()) {
                // Macro is the fallback, so a further submenu needs its own case here or it gets
                // that title.
                const UiString label = name == "Editor"       ? UiString::EditMenu
                                       : name == "MultiMedia" ? UiString::MultimediaMenu
                                       : name == "Window"     ? UiString::WindowsMenu
                                                              : UiString::Macro;
                action->setText(Ui(label));
                caption(*sub);
            } else if (name == "MacroManagement") {
                action->setText(Ui(UiString::MacroManager));
            } else if (name == "MacroSelect") {
                action->setText(Ui(UiString::MacroSelect));
            } else if (action->property(kRowProperty).isValid()) {
                const int row = action->property(kRowProperty).toInt();
                action->setText(UiLabel(ButtonFunctionTable()[row].Function.LabelString()));
            }
        }
    };
    caption(menu_);
}

void ButtonPage::Refresh() {
    RefreshButtonCaptions();
    ShowColours();
}

void ButtonPage::ShowColours() {
    page_.SetSwatchColour(control::kLightColour, LightColourNow(bank_, settings_));
}

// A zero-based index refreshes one field: 2 touches just Fields()[2], while kAllButtons redoes
// them all. The page is presented once, after the captions are set.
void ButtonPage::RefreshButtonCaptions(int button) {
    for (int j = 0; j < kButtonCount; ++j) {
        if (button == kAllButtons || button == j) {
            page_.SetCaption(Fields()[j], SlotCaption(bank_.Current().Slot(j)));
        }
    }
    page_.Present(false);
}

// The rule is tested before anything changes, so after a refusal menuButton_ still names the
// earlier button. One menu serves all the fields, so visibility is set again on each opening:
// DpiCycle shows for button 5 and is hidden for 0 to 4.
bool ButtonPage::OpenMenu(int button) {
    if (!OtherButtonHasClick(bank_.Current(), button)) {
        host_.ShowClickRule();
        return false;
    }
    for (QAction* action : menu_.actions()) {
        const QString name = action->objectName();
        if (name == "DpiInc" || name == "DpiDec" || name == "FireKey") {
            action->setVisible(false);
        } else if (name == "DpiCycle") {
            action->setVisible(button == kCpiCycleButton);
        }
    }
    menuButton_ = button;
    return true;
}

ControlOutcome ButtonPage::HandleControl(SkinControl& button) {
    for (int b = 0; b < kButtonCount; ++b) {
        if (button.Name == Fields()[b]) {
            if (OpenMenu(b)) {
                ShowMenuUnder(&menu_, page_, view_, button.Name);
            }
            host_.ReleaseMouseState();
            return ControlOutcome::Handled;
        }
    }
    if (button.Name == control::kMacroEdit) {
        // The manager is opened here for the page and not for a button, so it works on a throwaway
        // slot preset to the macro function. Neither that slot nor the dialog's result is kept.
        ButtonSlot scratch;
        scratch.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
        RunEditor(SlotEditor::MacroManager, scratch);
        host_.ReleaseMouseState();
        return ControlOutcome::Handled;
    }
    if (button.Name == control::kLightColour) {
        if (!EditColour(bank_, settings_, host_, kColourInUse)) {
            return ControlOutcome::Handled;
        }
        ShowColours();
        host_.ReleaseMouseState();
        return ControlOutcome::ColoursChanged;
    }
    return ControlOutcome::NotOwned;
}

// Acts on menuButton_, so OpenMenu must have named the button first; until then it is button 0. An
// item without a row is ignored.
void ButtonPage::HandleMenuItem(QAction* item) {
    if (!item->property(kRowProperty).isValid()) {
        return;
    }
    const int row = item->property(kRowProperty).toInt();
    MouseProfile& profile = bank_.Current();
    // A click function may be assigned even when no other button has one, since it brings the
    // click itself. For other functions the rule is tested again here, as this method can be
    // called without OpenMenu; a refusal leaves the profile unchanged.
    if (!IsClickFunction(ButtonFunctionTable()[row].Function) &&
        !OtherButtonHasClick(profile, menuButton_)) {
        host_.ShowClickRule();
        return;
    }
    const SlotEditorRunner runEditor = [this](SlotEditor editor, const char*, ButtonSlot& slot) {
        return RunEditor(editor, slot);
    };
    if (AssignFunction(profile, menuButton_, row,
                       EditorOfMenuItem(item->objectName().toStdString()), runEditor)) {
        RefreshButtonCaptions(menuButton_);
    }
}

}  // namespace vantrel
