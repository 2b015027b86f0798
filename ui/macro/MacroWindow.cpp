#include "ui/macro/MacroWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <map>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/Utf16.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/KeyNameTable.h"
#include "core/macro/NativeKeyMap.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/UiText.h"
#include "ui/dialogs/SkinMessageBox.h"

namespace vantrel {

namespace {

constexpr int kTitleSize = 14, kCaptionSize = 8, kButtonSize = 10;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr SkinColour kRecordingColour = 0x0000B4;
constexpr UiString kTitleStrings[] = {UiString::ComboKey, UiString::RepeatedClick,
                                      UiString::RepeatedKey, UiString::MacroManager,
                                      UiString::MacroSelect};
constexpr UiString kRepeatModes[] = {UiString::RepeatModeTimes, UiString::RepeatModeUntilPressed,
                                     UiString::RepeatModeUntilReleased};
constexpr UiString kClickChoices[] = {UiString::ClickChoiceLeft, UiString::ClickChoiceRight,
                                      UiString::ClickChoiceMiddle};
constexpr int kMaxRepeatDigits = 3;
constexpr int kRepeatMax = 20, kMacroRepeatMax = 255;
constexpr uint8_t kExtendedFlag = 0x01, kUpFlag = 0x80;
constexpr std::array<const char*, kModifierCount> kModifierBoxes = {"Ctrl", "Shift", "Alt", "Win+"};

int ModifierOfBox(const std::string& name) {
    for (int m = 0; m < kModifierCount; ++m) {
        if (name == kModifierBoxes[m]) {
            return m;
        }
    }
    return -1;
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QLineEdit* NumberField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setMaxLength(kMaxRepeatDigits);
    field->setStyleSheet("QLineEdit { background: #101318; color: white; }");
    return field;
}

}  // namespace

MacroWindow* MacroWindow::showing_ = nullptr;

MacroWindow::MacroWindow(QWidget* mainWindow, std::filesystem::path skinDir,
                         std::filesystem::path libraryFile, SkinMessageBox* hint)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      skinDir_(std::move(skinDir)),
      hint_(hint),
      mainWindow_(mainWindow),
      editor_(std::move(libraryFile)),
      view_(new SkinView(this)),
      keyField_(new QLineEdit(this)),
      repeatField_(NumberField(this)),
      nameEdit_(new QLineEdit(this)),
      macroList_(new QListWidget(this)),
      events_(new EventListPanel(this)),
      eventList_(events_->List()),
      capture_(new KeyCapture(this)) {
    setModal(true);
    keyField_->setReadOnly(true);
    keyField_->setAlignment(Qt::AlignCenter);
    keyField_->setFrame(false);
    keyField_->setStyleSheet("QLineEdit { background: #101318; color: white; font-weight: bold; }");
    nameEdit_->setMaxLength(static_cast<int>(ButtonSlot::kNameMaxUnits));
    const char* listStyle =
        "QListWidget { background: #101318; color: white; border: none; }"
        "QListWidget::item:selected { background: #1E8CFF; }";
    macroList_->setStyleSheet(listStyle);
    eventList_->setStyleSheet(listStyle);
    connect(macroList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !recording_) {
            editor_.SelectMacro(row);
            ShowSlot(true);
        }
    });
    // Digits only, and a value out of the field's range becomes its limit as it is typed.
    repeatField_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), repeatField_));
    connect(repeatField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        const int value = std::clamp(text.toInt(), repeatRange_.first, repeatRange_.second);
        if (QString::number(value) != text) {
            repeatField_->setText(QString::number(value));
        }
    });
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { FinishNaming(true); });
    nameEdit_->installEventFilter(this);  // Esc ends the naming, not the window
    events_->Recording = [this] { return recording_; };
    events_->HasMacro = [this] { return editor_.HasSelection(); };
    events_->RecordAt = [this](int line) {
        events_->SetInsertPosition(line);
        SetRecording(true, true);
    };
    events_->MenuClosed = [this] {
        if (skin_) {
            skin_->ReleaseMouse();
        }
    };
    capture_->Wants = [this](QObject* watched) { return CapturesKeysFor(watched); };
    capture_->OnKey = [this](std::optional<VirtualKey> key, bool up) {
        if (!key) {
            return recording_ || keyField_->isVisible();
        }
        return OnHookedKey(key->Code, key->Extended, up);
    };
    // The capture exists only while the program is the active one.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (showing_ != this) {
                    return;
                }
                capture_->SetApplicationActive(state == Qt::ApplicationActive);
                lastVirtualKey_ = lastFlags_ = -1;
            });
}

MacroWindow::~MacroWindow() {
    SetCapture(false);
    skin_.reset();
}

void MacroWindow::Place(QWidget* widget, const std::string& control) {
    SkinControl* b = skin_->FindButton(control);
    if (b == nullptr) {
        return;
    }
    b->Shown = false;  // the widget takes its place: neither drawn nor hit nor read out
    const SkinRect& r = b->MainArea.Rect;
    widget->setGeometry(r.Left + 3, r.Top + 3, r.Width() - 6, r.Height() - 6);
    widget->show();
    widget->raise();
}

QDialog::DialogCode MacroWindow::EditButtonSlot(const std::string& skinFile, MacroWindowMode mode,
                                                ButtonSlot& slot) {
    mode_ = mode;
    editor_.WorkingSlot = slot;
    capturedKey_ = 0;
    for (QWidget* w : {static_cast<QWidget*>(keyField_), static_cast<QWidget*>(repeatField_),
                       static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(macroList_),
                       static_cast<QWidget*>(eventList_)}) {
        w->hide();
    }
    skin_.reset();
    skin_ = BuildWindowSkin(
        *this, *view_, skinDir_, skinFile, [this](Skin&, SkinControl& b) { OnClick(b); },
        mainWindow_, true);
    if (!skin_) {
        view_->SetSkin(nullptr);
        return QDialog::Rejected;
    }
    SetUpMode();
    FillChoiceMenu();
    if (mode_ == MacroWindowMode::MacroManager || mode_ == MacroWindowMode::MacroSelect) {
        editor_.LoadMacroLibrary(true);
        const int index = editor_.FindMacroByName(editor_.WorkingSlot.SlotName());
        macroList_->clear();
        for (const auto& name : editor_.Names) {
            macroList_->addItem(QString::fromStdU16String(name));
        }
        skin_->SetCaption("Macro",
                          index >= 0 ? QString::fromStdU16String(editor_.Names[index]) : QString());
        editor_.SelectMacro(index);
        macroList_->setCurrentRow(index);
        FillChoiceMenu();
    }
    ShowSlot(true);
    ApplyCaptions();
    const bool capturesKeys =
        mode_ == MacroWindowMode::KeyCombination || mode_ == MacroWindowMode::RepeatedKey;
    SetCapture(capturesKeys);
    if (capturesKeys) {
        keyField_->setFocus(Qt::OtherFocusReason);  // the first key pressed is the one captured
    } else {
        view_->setFocus(Qt::OtherFocusReason);
    }
    skin_->RedrawAll();
    showing_ = this;
    const auto result = exec() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    showing_ = nullptr;
    SetRecording(false, false);
    SetCapture(false);
    // Whatever the window was doing when it closed, the next opening starts usable.
    nameEdit_->hide();
    SetControlsEnabled(true, false);
    if (result == QDialog::Accepted) {
        slot = editor_.WorkingSlot;
    }
    view_->SetSkin(nullptr);
    skin_.reset();
    return result;
}

void MacroWindow::SetUpMode() {
    switch (mode_) {
        case MacroWindowMode::KeyCombination:
            skin_->SetCheckGroupList({"None", "Ctrl", "Shift", "Alt", "Win+"}, -1);
            Place(keyField_, "Single Key");
            break;
        case MacroWindowMode::RepeatedClick:
            repeatRange_ = {0, kRepeatMax};
            Place(repeatField_, "times");
            break;
        case MacroWindowMode::RepeatedKey:
            repeatRange_ = {0, kRepeatMax};
            Place(keyField_, "btn");
            Place(repeatField_, "times");
            break;
        case MacroWindowMode::MacroManager:
            skin_->SetCheckGroupList(
                {"BUTTON_Delay_ON_OFF", "BUTTON_LoopTimes_ON_OFF", "BUTTON_Start_Record"}, -1);
            skin_->SetChecked("BUTTON_LoopTimes_ON_OFF", true);
            repeatRange_ = {1, kMacroRepeatMax};
            Place(macroList_, "BUTTON_List_MacroName");
            Place(eventList_, "BUTTON_List_key_sequence");
            Place(repeatField_, "Edit_Times");
            SetRecording(false, false);
            break;
        case MacroWindowMode::MacroSelect:
            skin_->SetCheckGroupList({"repeat1", "repeat2", "repeat3"}, 0);
            break;
    }
}

void MacroWindow::ApplyCaptions() {
    const QString title = Ui(kTitleStrings[static_cast<int>(mode_)]);
    skin_->SetCaptionStyle("Caption Title", title,
                           {.Align = CaptionAlign::Centre,
                            .FontSize = kTitleSize,
                            .TextColour = kTitleColour,
                            .IsLabel = true});
    setWindowTitle(title);
    skin_->SetCaptionStyle(
        "Caption Single Key", Ui(UiString::SingleKeyCaption),
        {.Align = CaptionAlign::Left, .FontSize = kCaptionSize, .IsLabel = true});
    skin_->SetCaptionStyle(
        "Caption Macro Select", Ui(UiString::MacroListCaption),
        {.Align = CaptionAlign::Centre, .FontSize = kCaptionSize, .IsLabel = true});
    skin_->SetCaptionStyle(
        "Caption Key Sequence", Ui(UiString::KeySequenceCaption),
        {.Align = CaptionAlign::Centre, .FontSize = kCaptionSize, .IsLabel = true});
    skin_->SetCaptionStyle("Btn Caption", Ui(UiString::ButtonCaption),
                           {.Align = CaptionAlign::Right,
                            .FontSize = kCaptionSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true});
    skin_->SetCaptionStyle("Repeat Caption", Ui(UiString::RepeatCaption),
                           {.Align = CaptionAlign::Right,
                            .FontSize = kCaptionSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true});
    skin_->SetCaptionStyle("Repeat Hint Caption", Ui(UiString::RepeatHint),
                           {.Align = CaptionAlign::Centre,
                            .FontSize = kCaptionSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true,
                            .WordWrap = true});
    for (const char* ok : {"OK", "BUTTON_OK"}) {
        skin_->SetCaptionStyle(
            ok, Ui(UiString::Ok),
            {.Align = CaptionAlign::Centre, .FontSize = kButtonSize, .TextColour = kSkinWhite});
    }
    for (const char* cancel : {"Cancel", "BUTTON_CANCEL"}) {
        skin_->SetCaptionStyle(
            cancel, Ui(UiString::Cancel),
            {.Align = CaptionAlign::Centre, .FontSize = kButtonSize, .TextColour = kSkinWhite});
    }
    skin_->SetCaptionStyle(
        "BUTTON_New", Ui(UiString::NewMacro),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonSize, .TextColour = kSkinWhite});
    skin_->SetCaptionStyle(
        "BUTTON_Delete", Ui(UiString::DeleteMacro),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonSize, .TextColour = kSkinWhite});
    // The repeat modes carry their meaning in words the window would not give them otherwise.
    for (int i = 1; i <= static_cast<int>(std::size(kRepeatModes)); ++i) {
        skin_->SetCaptionStyle(
            "repeat" + std::to_string(i), Ui(kRepeatModes[i - 1]),
            {.Align = CaptionAlign::Centre, .FontSize = kCaptionSize, .TextColour = kSkinWhite});
    }
    if (mode_ == MacroWindowMode::RepeatedClick) {
        skin_->SetCaptionStyle(
            "btn", Ui(kClickChoices[ClickChoice(chosenButton_)]),
            {.Align = CaptionAlign::Centre, .FontSize = kButtonSize, .TextColour = kSkinWhite});
    }
    SetRecording(recording_, false);
    ApplyAccessibleNames();
}

void MacroWindow::ApplyAccessibleNames() {
    skin_->SetAccessibleName("BUTTON_EXIT", AccessibleCaption(AccessibleText::Close));
    skin_->SetAccessibleName("BUTTON_Delay_ON_OFF", Ui(UiString::RecordDelayToggle));
    skin_->SetAccessibleName("Macro", Ui(UiString::Macro));
    skin_->MarkOpensMenu("Macro");
    if (mode_ == MacroWindowMode::RepeatedClick) {
        skin_->SetAccessibleName("btn", Ui(UiString::ButtonCaption));
        skin_->MarkOpensMenu("btn");
    }
    keyField_->setAccessibleName(AccessibleCaption(AccessibleText::Key));
    repeatField_->setAccessibleName(Ui(UiString::RepeatCaption));
    nameEdit_->setAccessibleName(Ui(UiString::RenameMacro));
    macroList_->setAccessibleName(Ui(UiString::MacroListCaption));
    eventList_->setAccessibleName(Ui(UiString::KeySequenceCaption));
}

void MacroWindow::ShowSlot(bool full) {
    const ButtonSlot& slot = editor_.WorkingSlot;
    switch (slot.Function().Kind()) {
        case FunctionCategory::KeyCombination: {
            capturedKey_ = ComboKey(slot);
            keyField_->setText(Text(KeyIndexName(capturedKey_)));
            skin_->SetChecked("None", slot.NoModifier());
            const char* boxes[] = {"Ctrl", "Shift", "Alt", "Win+"};
            for (int m = 0; m < kModifierCount; ++m) {
                skin_->SetEnabled(boxes[m], !slot.NoModifier());
                skin_->SetChecked(
                    boxes[m], !slot.NoModifier() && slot.ModifierFlag(static_cast<Modifier>(m)));
            }
            break;
        }
        case FunctionCategory::RepeatedKey: {
            const RepeatReadBack back = ReadRepeat(slot);
            capturedKey_ = back.Key;
            keyField_->setText(Text(KeyIndexName(back.Key)));
            repeatField_->setText(QString::number(back.Repeat));
            break;
        }
        case FunctionCategory::RepeatedClick: {
            const RepeatReadBack back = ReadRepeat(slot);
            const int choice = ClickChoice(back.Key);
            chosenButton_ = static_cast<KeyIndex>(key::kMouseLeft + choice);
            repeatField_->setText(QString::number(back.Repeat));
            skin_->SetCaption("btn", Ui(kClickChoices[choice]));
            break;
        }
        case FunctionCategory::Macro: {
            eventList_->clear();
            for (const MacroEventLine& line : MacroEventLines(slot)) {
                // As a recorded line shows: the state picture and the key's name.
                events_->AddStoredLine(line.StateImage, Text(line.Caption), line.Data);
            }
            eventList_->scrollToBottom();
            if (full) {
                repeatField_->setText(QString::number(ShownMacroRepeat(slot)));
                skin_->SetChecked("BUTTON_Delay_ON_OFF", slot.DelayOn());
                skin_->SetChecked("repeat1", slot.RepeatTimes());
                skin_->SetChecked("repeat2", slot.RepeatUntilPressed());
                skin_->SetChecked("repeat3", slot.RepeatUntilReleased());
            }
            break;
        }
        default:
            break;
    }
    if (mode_ == MacroWindowMode::MacroManager && !recording_ && !nameEdit_->isVisible()) {
        // Delete, the repeat count and the delay act on a macro: only with one chosen.
        const bool chosen = editor_.HasSelection();
        skin_->SetEnabledList({"BUTTON_Delete", "BUTTON_Delay_ON_OFF"}, chosen);
        repeatField_->setEnabled(chosen);
    }
    skin_->Present(false);
}

void MacroWindow::FillChoiceMenu() {
    choice_.clear();
    if (mode_ == MacroWindowMode::RepeatedClick) {
        for (int i = 0; i < static_cast<int>(std::size(kClickChoices)); ++i) {
            choice_.addAction(Ui(kClickChoices[i]))->setData(i);
        }
    } else if (mode_ == MacroWindowMode::MacroSelect) {
        for (std::size_t i = 0; i < editor_.Names.size(); ++i) {
            choice_.addAction(QString::fromStdU16String(editor_.Names[i]))
                ->setData(static_cast<int>(i));
        }
    }
    DressPopupMenu(&choice_, [this](QAction* item) { OnChoice(item); });
}

void MacroWindow::OnChoice(QAction* item) {
    const int index = item->data().toInt();
    if (mode_ == MacroWindowMode::RepeatedClick) {
        chosenButton_ = static_cast<KeyIndex>(key::kMouseLeft + index);
        skin_->SetCaption("btn", Ui(kClickChoices[index]));
    } else if (mode_ == MacroWindowMode::MacroSelect) {
        skin_->SetCaption("Macro", item->text());
        editor_.SelectMacro(index);
        ShowSlot(false);
    }
}

MacroInputs MacroWindow::Inputs() const {
    MacroInputs in;
    in.CapturedKey = capturedKey_;
    in.NoneChecked = skin_->IsChecked("None");
    const char* boxes[] = {"Ctrl", "Shift", "Alt", "Win+"};
    for (int m = 0; m < kModifierCount; ++m) {
        in.Modifiers[m] = skin_->IsChecked(boxes[m]);
    }
    in.RepeatText = repeatField_->text().toStdString();
    in.ChosenButton = chosenButton_;
    for (int i = 0; i < eventList_->count(); ++i) {
        in.EventLines.push_back(
            static_cast<uint16_t>(eventList_->item(i)->data(Qt::UserRole).toUInt()));
    }
    return in;
}

void MacroWindow::Finish(bool ok) {
    if (!ok) {
        reject();
        return;
    }
    if (mode_ == MacroWindowMode::MacroSelect) {
        editor_.WorkingSlot.SetRepeatTimes(skin_->IsChecked("repeat1"));
        editor_.WorkingSlot.SetRepeatUntilPressed(skin_->IsChecked("repeat2"));
        editor_.WorkingSlot.SetRepeatUntilReleased(skin_->IsChecked("repeat3"));
        // The chosen macro keeps its own repeat count.
        repeatField_->setText(QString::number(editor_.WorkingSlot.RepeatCount()));
    }
    const bool built =
        editor_.BuildFunction(true, Inputs(), mode_ == MacroWindowMode::MacroManager);
    done(built ? QDialog::Accepted : QDialog::Rejected);
}

void MacroWindow::SetModifiersFromNone() {
    const bool none = skin_->IsChecked("None");
    editor_.WorkingSlot.SetNoModifier(none);
    for (int m = 0; m < kModifierCount; ++m) {
        // Unchecking None brings back the modifiers the slot still holds.
        skin_->SetChecked(kModifierBoxes[m],
                          !none && editor_.WorkingSlot.ModifierFlag(static_cast<Modifier>(m)));
        skin_->SetEnabled(kModifierBoxes[m], !none);
    }
}

void MacroWindow::StartNaming() {
    const int index = editor_.AddMacro();
    if (index < 0) {
        return;
    }
    macroList_->addItem(QString());
    macroList_->setCurrentRow(index);
    editor_.SelectMacro(index);
    ShowSlot(true);
    SetControlsEnabled(false, true);
    const QRect row = macroList_->visualItemRect(macroList_->item(index));
    nameEdit_->setGeometry(macroList_->geometry().left() + row.left(),
                           macroList_->geometry().top() + row.top(), macroList_->width(),
                           std::max(row.height(), 18));
    nameEdit_->clear();
    nameEdit_->show();
    nameEdit_->raise();
    nameEdit_->setFocus();
}

void MacroWindow::FinishNaming(bool keep) {
    if (!nameEdit_->isVisible()) {
        return;
    }
    const std::u16string name = nameEdit_->text().toStdU16String();
    const int index = editor_.Selection;
    const int taken = name.empty() ? -1 : editor_.FindMacroByName(name);
    nameEdit_->hide();
    if (keep && !name.empty() && taken < 0) {
        editor_.RenameMacro(index, name);
        macroList_->item(index)->setText(QString::fromStdU16String(editor_.Names[index]));
    } else {
        // A taken name selects the macro that has it; an empty name or Esc leaves nothing.
        if (keep && taken >= 0) {
            editor_.SelectMacro(taken);
        }
        editor_.DeleteMacro(index);
        // Taking the item moves the list's current row, which selects that macro: restore ours.
        const int selection = editor_.Selection;
        delete macroList_->takeItem(index);
        macroList_->setCurrentRow(selection);
    }
    SetControlsEnabled(true, true);
    ShowSlot(true);
    macroList_->setFocus();
}

void MacroWindow::DeleteSelected() {
    const int index = macroList_->currentRow();
    if (index < 0 || hint_ == nullptr) {
        return;
    }
    if (hint_->Ask(skinDir_, "skin_message.ini", Ui(UiString::ConfirmDeleteMacro), {}, {}) !=
        QDialog::Accepted) {
        return;
    }
    editor_.Selection = index;
    editor_.DeleteMacro(index);
    delete macroList_->takeItem(index);
    macroList_->setCurrentRow(editor_.Selection);
    ShowSlot(true);
}

void MacroWindow::OnClick(SkinControl& button) {
    const std::string& name = button.Name;
    if (name == "OK" || name == "BUTTON_OK") {
        Finish(true);
    } else if (name == "Cancel" || name == "BUTTON_CANCEL" || name == "Exit" ||
               name == "BUTTON_EXIT") {
        Finish(false);
    } else if (name == "None") {
        SetModifiersFromNone();
    } else if (const int m = ModifierOfBox(name); m >= 0) {
        editor_.WorkingSlot.SetModifierFlag(static_cast<Modifier>(m), button.Checked);
    } else if ((name == "btn" && mode_ == MacroWindowMode::RepeatedClick) || name == "Macro") {
        ShowMenuUnder(&choice_, *skin_, *view_, name);
        skin_->ReleaseMouse();
    } else if (name == "BUTTON_New") {
        StartNaming();
    } else if (name == "BUTTON_Delete") {
        DeleteSelected();
    } else if (name == "BUTTON_Delay_ON_OFF") {
        editor_.WorkingSlot.SetDelayOn(button.Checked);
    } else if (name == "BUTTON_Start_Record") {
        if (!recording_ && (!editor_.HasSelection() || nameEdit_->isVisible())) {
            skin_->SetChecked("BUTTON_Start_Record", false);
            if (hint_ != nullptr) {
                hint_->Ask(skinDir_, "skin_message_hint.ini", Ui(UiString::SelectMacroFirst), {},
                           {});
            }
            return;
        }
        events_->SetInsertPosition(-1);
        SetRecording(!recording_, true);
    }
}

void MacroWindow::SetRecording(bool on, bool apply) {
    recording_ = on;
    if (on) {
        events_->ForgetHeldKeys();
    }
    if (skin_) {
        skin_->SetCaptionStyle("BUTTON_Start_Record",
                               Ui(on ? UiString::StopRecording : UiString::StartRecording),
                               {.Align = CaptionAlign::Centre,
                                .FontSize = kButtonSize,
                                .TextColour = on ? kRecordingColour : kSkinWhite});
        skin_->SetChecked("BUTTON_Start_Record", on);
        skin_->SetCaption("BUTTON_Start_Record",
                          Ui(on ? UiString::StopRecording : UiString::StartRecording));
    }
    if (!apply) {
        return;
    }
    SetControlsEnabled(!on, false);
    if (on) {
        if (events_->InsertPosition() < 0) {
            ButtonFunction blank = ButtonFunctionTable()[row::kMacro].Function;
            editor_.WorkingSlot.SetFunction(blank);
            ShowSlot(false);
        }
        SetCapture(true);
    } else {
        SetCapture(false);
        events_->ReleaseHeldKeys(RecordingLimit());
        if (eventList_->count() > 0) {
            editor_.BuildFunction(false, Inputs(), false);
        }
        editor_.SelectMacro(editor_.Selection);
        ShowSlot(true);
    }
}

void MacroWindow::SetControlsEnabled(bool enabled, bool naming) {
    macroList_->setEnabled(enabled);
    if (naming || enabled) {
        eventList_->setEnabled(enabled);
    }
    repeatField_->setEnabled(enabled);
    skin_->SetEnabledList(
        {"BUTTON_New", "BUTTON_Delete", "BUTTON_Delay_ON_OFF", "repeat2", "BUTTON_OK", "OK"},
        enabled);
}

void MacroWindow::SetCapture(bool on) {
    if (on != capture_->Wanted()) {
        capture_->SetWanted(on);
        lastVirtualKey_ = lastFlags_ = -1;
    }
}

int MacroWindow::RecordingLimit() const {
    return editor_.WorkingSlot.DelayOn() ? EventListPanel::kRecordingLimitWithDelay
                                         : EventListPanel::kRecordingLimit;
}

void MacroWindow::AddEventLine(KeyIndex key, bool press) {
    events_->AddRecorded(key, press);
    if (eventList_->count() >= RecordingLimit()) {
        SetRecording(false, true);
    }
}

bool MacroWindow::OnHookedKey(int virtualKey, bool extended, bool up) {
    const int flags = (extended ? kExtendedFlag : 0) | (up ? kUpFlag : 0);
    const bool keyField = keyField_->isVisible();
    if (virtualKey == lastVirtualKey_ && flags == lastFlags_) {
        return keyField || recording_;  // auto-repeat of a held key
    }
    lastVirtualKey_ = virtualKey;
    lastFlags_ = flags;
    const KeyLookup found = LookupVirtualKey(virtualKey, extended);
    if (found.Index != 0) {
        if (keyField && mode_ != MacroWindowMode::MacroManager) {
            if (!up) {
                keyField_->setText(Text(found.Name));
                capturedKey_ = found.Index;
            }
        } else if (recording_) {
            AddEventLine(found.Index, !up);
        }
    }
    return keyField || recording_;
}

bool MacroWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FinishNaming(false);
        return true;
    }
    return false;
}

bool MacroWindow::CapturesKeysFor(QObject*) const {
    if (nameEdit_->isVisible() && nameEdit_->hasFocus()) {
        return false;  // typing a macro's name
    }
    // Keys are taken from the key field only while it has the focus; other fields (the repeat
    // count) get theirs. A recording takes every key.
    return recording_ || keyField_->hasFocus();
}

}  // namespace vantrel
