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

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kCpiCycleButton = 5;
constexpr const char* kRowProperty = "vantrelRow";
constexpr int kCaptionIndent = 2;

std::string Field(int button) {
    return "Btn" + std::to_string(button + 1);
}

}  // namespace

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

ButtonPage::ButtonPage(Skin& page, SkinView& view, ProfileBank& bank)
    : page_(page), view_(view), bank_(bank) {
    BuildMenu();
}

void ButtonPage::SetUp(const std::filesystem::path& mouseImages) {
    SetUpCommonControls(page_);
    for (int j = 1; j <= kButtonCount; ++j) {
        if (SkinControl* field = page_.FindButton(control::ButtonField(j))) {
            SkinRect caption = field->MainArea.Rect;
            caption.Left += kCaptionIndent;
            page_.SetCaptionStyle(field->Name, {},
                                  {.Align = CaptionAlign::Left,
                                   .FontSize = kCaptionFontSize,
                                   .TextColour = kSkinWhite,
                                   .Rect = caption});
            page_.LinkImageArea(field->Name, control::Numbered("BtnExt", j));
            page_.MarkOpensMenu(field->Name);
        }
    }
    page_.SetCaptionStyle(
        control::kMacroEdit, {},
        {.Align = CaptionAlign::Centre, .FontSize = kCaptionFontSize, .TextColour = kSkinWhite});
    if (SkinControl* image = page_.FindButton(control::kMouseImage)) {
        image->Shown = false;
        for (int j = 1; j <= kButtonCount; ++j) {
            const std::string lit = control::kMouseImage + std::to_string(j) + ".jpg";
            page_.LoadButtonImages(control::ButtonField(j), mouseImages, "MouseImage0.jpg", lit,
                                   lit, image->MainArea.Rect, "");
        }
    }
}

void ButtonPage::UseWindows(std::function<MacroWindow&()> macroWindow, SkinMessageBox& messages,
                            const std::filesystem::path& skinDir) {
    ShowClickHint = [this, &messages, skinDir] {
        static_cast<void>(
            messages.Ask(skinDir, kNoticeSkin, Ui(UiString::ClickRule), QString(), QString()));
        ReleaseSkins();
    };
    RunEditor = [this, macroWindow](SlotEditor editor, const char* skin, ButtonSlot& slot) {
        const auto result = macroWindow().EditButtonSlot(skin, editor, slot);
        ReleaseSkins();
        return result;
    };
}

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

QAction* ButtonPage::Item(QMenu& menu, const char* name, int row) {
    QAction* item = menu.addAction(QString());
    item->setObjectName(name);
    item->setProperty(kRowProperty, row);
    return item;
}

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
    DressPopupMenu(&menu_, [this](QAction* item) { OnMenuItem(item); });
}

void ButtonPage::ApplyMenuCaptions() {
    std::function<void(QMenu&)> caption = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            const std::string name = action->objectName().toStdString();
            if (QMenu* sub = action->menu()) {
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

void ButtonPage::RefreshButtonCaptions(int button) {
    for (int j = 0; j < kButtonCount; ++j) {
        if (button < 0 || button == j) {
            page_.SetCaption(Field(j), SlotCaption(bank_.Current().Slot(j)));
        }
    }
    page_.Present(false);
}

bool ButtonPage::OpenMenu(int button) {
    if (!OtherButtonHasClick(bank_.Current(), button)) {
        if (ShowClickHint) {
            ShowClickHint();
        }
        return false;
    }
    for (QAction* action : menu_.actions()) {
        const QString name = action->objectName();
        if (name == "DpiInc" || name == "DpiDec" || name == "FireKey") {
            action->setVisible(false);
        } else if (name == "DpiCycle") {
            action->setVisible(button == kCpiCycleButton);
        } else if (EditorOfMenuItem(name.toStdString()) != SlotEditor::None) {
            action->setVisible(static_cast<bool>(RunEditor));  // offered once an editor exists
        }
    }
    menuButton_ = button;
    return true;
}

bool ButtonPage::HandleControl(SkinControl& button) {
    for (int b = 0; b < kButtonCount; ++b) {
        if (button.Name == Field(b)) {
            if (OpenMenu(b)) {
                ShowMenuUnder(&menu_, page_, view_, button.Name);
            }
            if (ReleaseSkins) {
                ReleaseSkins();
            }
            return true;
        }
    }
    if (button.Name == control::kMacroEdit) {
        ButtonSlot scratch;
        scratch.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
        if (RunEditor) {
            RunEditor(SlotEditor::MacroManager, EditorSkin(SlotEditor::MacroManager), scratch);
        }
        if (ReleaseSkins) {
            ReleaseSkins();
        }
        return true;
    }
    return false;
}

void ButtonPage::OnMenuItem(QAction* item) {
    if (!item->property(kRowProperty).isValid()) {
        return;
    }
    const int row = item->property(kRowProperty).toInt();
    MouseProfile& profile = bank_.Current();
    if (!IsClickFunction(ButtonFunctionTable()[row].Function) &&
        !OtherButtonHasClick(profile, menuButton_)) {
        if (ShowClickHint) {
            ShowClickHint();
        }
        return;
    }
    if (AssignFunction(profile, menuButton_, row,
                       EditorOfMenuItem(item->objectName().toStdString()), RunEditor)) {
        RefreshButtonCaptions(menuButton_);
    }
}

}  // namespace vantrel
