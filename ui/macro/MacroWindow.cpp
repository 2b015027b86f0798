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
#include "ui/dialogs/AccessibleCaption.h"
#include "ui/dialogs/SkinMessageBox.h"

namespace vantrel {

namespace {

constexpr int kCentred = 0, kLeft = -1, kRight = 1;
constexpr int kTitleSize = 14, kCaptionSize = 8, kButtonSize = 10;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr SkinColour kRecordingColour = 0x0000B4;
constexpr int64_t kKeepColour = -1;
constexpr int kTitleStrings[] = {19, 18, 17, 54, 55};
constexpr int kRecordingLimit = 40, kRecordingLimitWithDelay = 39;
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

QString Ui(int number) {
    const std::string_view text = GetUiString(number);
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// State images of event lines: key press, key release, (2 unused), mouse press, mouse release.
QIcon StateIcon(int image) {
    constexpr int kSize = 12;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool press = image % 2 == (image >= 3 ? 1 : 0);
    const bool mouse = image >= 3;
    p.setPen(Qt::NoPen);
    p.setBrush(mouse ? QColor(0x3D, 0xD6, 0x8C) : QColor(0x1E, 0x8C, 0xFF));
    const QPolygonF down({QPointF(2, 4), QPointF(10, 4), QPointF(6, 10)});
    const QPolygonF up({QPointF(2, 8), QPointF(10, 8), QPointF(6, 2)});
    p.drawPolygon(press ? down : up);
    return QIcon(pixmap);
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
      eventList_(new QListWidget(this)) {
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
    eventList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eventList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Only on a chosen line, and never while recording: inserts would move the recording's
        // place under it.
        if (recording_ || eventList_->currentRow() < 0) {
            return;
        }
        PrepareEventMenu();
        eventMenu_.exec(eventList_->viewport()->mapToGlobal(at));
    });
    BuildEventMenu();
    // The capture exists only while the program is the active one.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (showing_ != this) {
                    return;
                }
                const bool wanted = hookWanted_;
                SetCapture(state == Qt::ApplicationActive && wanted);
                hookWanted_ = wanted;
            });
}

void MacroWindow::BuildEventMenu() {
    auto item = [this](QMenu& menu, const char* name) {
        QAction* action = menu.addAction(QString());
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, action] { OnEventMenu(action); });
        return action;
    };
    item(eventMenu_, "StartRecordBefore");
    item(eventMenu_, "StartRecordAfter");
    item(eventMenu_, "InsertDelay")->setVisible(false);  // recording keeps no timing
    QMenu* mouse = eventMenu_.addMenu(QString());
    mouse->menuAction()->setObjectName("InsertMouseEvent");
    for (const char* button : {"Left", "Right", "Middle", "Forward", "Backward"}) {
        QMenu* sub = mouse->addMenu(QString());
        sub->menuAction()->setObjectName(button);
        for (const char* what : {"Down", "Up", "Click"}) {
            item(*sub, (std::string(button) + what).c_str());
        }
    }
    item(eventMenu_, "EditDelay")->setVisible(false);
    item(eventMenu_, "Delete");
}

void MacroWindow::PrepareEventMenu() {
    const std::map<std::string, int> captions = {{"StartRecordBefore", 123},
                                                 {"StartRecordAfter", 124},
                                                 {"InsertDelay", 125},
                                                 {"InsertMouseEvent", 126},
                                                 {"Left", 129},
                                                 {"Right", 130},
                                                 {"Middle", 131},
                                                 {"Forward", 132},
                                                 {"Backward", 133},
                                                 {"EditDelay", 127},
                                                 {"Delete", 128}};
    const bool room = eventList_->count() < kRecordingLimitWithDelay;
    for (QAction* action : eventMenu_.findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        if (const auto it = captions.find(name); it != captions.end()) {
            action->setText(Ui(it->second));
        } else if (name.ends_with("Down") || name.ends_with("Up") || name.ends_with("Click")) {
            action->setText(Ui(name.ends_with("Down") ? 134 : name.ends_with("Up") ? 135 : 136));
        }
        if (name == "StartRecordBefore" || name == "StartRecordAfter" ||
            name == "InsertMouseEvent") {
            action->setVisible(room);
        }
    }
}

void MacroWindow::InsertEventLine(int position, KeyIndex key, bool press, bool follow) {
    const std::string_view mouse = MouseButtonName(key);
    const std::string_view name = mouse.empty() ? KeyIndexName(key) : mouse;
    constexpr int kKeyPress = 0, kKeyRelease = 1, kMousePress = 3, kMouseRelease = 4;
    const int image =
        mouse.empty() ? (press ? kKeyPress : kKeyRelease) : (press ? kMousePress : kMouseRelease);
    auto* item = new QListWidgetItem(StateIcon(image), Text(name));
    item->setData(Qt::UserRole, static_cast<uint>(key | (press ? kEventPressFlag : 0)));
    if (position < 0 || position > eventList_->count()) {
        eventList_->addItem(item);
        eventList_->scrollToBottom();
    } else {
        eventList_->insertItem(position, item);
        if (follow) {
            eventList_->setCurrentRow(position);
            eventList_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        }
    }
}

void MacroWindow::OnEventMenu(QAction* item) {
    // After a menu the skin forgets its pointer state, as after every popup.
    struct Release {
        Skin* skin;
        ~Release() {
            if (skin != nullptr) {
                skin->ReleaseMouse();
            }
        }
    } release{skin_.get()};
    const std::string name = item->objectName().toStdString();
    const int line = eventList_->currentRow();
    if (name == "StartRecordBefore" || name == "StartRecordAfter") {
        if (!editor_.HasSelection()) {
            return;
        }
        insertPosition_ = line < 0 ? -1 : line + (name == "StartRecordAfter" ? 1 : 0);
        SetRecording(true, true);
    } else if (name == "Delete") {
        if (line >= 0) {
            delete eventList_->takeItem(line);
        }
    } else {
        const std::pair<const char*, KeyIndex> buttons[] = {{"Left", key::kMouseLeft},
                                                            {"Right", key::kMouseRight},
                                                            {"Middle", key::kMouseMiddle},
                                                            {"Forward", key::kMouseForward},
                                                            {"Backward", key::kMouseBackward}};
        for (const auto& [prefix, key] : buttons) {
            if (!name.starts_with(prefix)) {
                continue;
            }
            // Before the chosen line, which keeps the selection; the list does not scroll.
            const std::string what = name.substr(std::string(prefix).size());
            int at = line;
            if (line < 0) {
                return;
            }
            if (what != "Up") {
                InsertEventLine(at++, key, true, false);
            }
            if (what != "Down") {
                InsertEventLine(at, key, false, false);
            }
        }
    }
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
    skin_->SetCaptionStyle("Caption Title", title, kCentred, kTitleSize, kTitleColour, true, false,
                           {});
    setWindowTitle(title);
    skin_->SetCaptionStyle("Caption Single Key", Ui(107), kLeft, kCaptionSize, kKeepColour, true,
                           false, {});
    skin_->SetCaptionStyle("Caption Macro Select", Ui(108), kCentred, kCaptionSize, kKeepColour,
                           true, false, {});
    skin_->SetCaptionStyle("Caption Key Sequence", Ui(109), kCentred, kCaptionSize, kKeepColour,
                           true, false, {});
    skin_->SetCaptionStyle("Btn Caption", Ui(137), kRight, kCaptionSize, kSkinWhite, true, false,
                           {});
    skin_->SetCaptionStyle("Repeat Caption", Ui(138), kRight, kCaptionSize, kSkinWhite, true, false,
                           {});
    skin_->SetCaptionStyle("Repeat Hint Caption", Ui(139), kCentred, kCaptionSize, kSkinWhite, true,
                           true, {});
    for (const char* ok : {"OK", "BUTTON_OK"}) {
        skin_->SetCaptionStyle(ok, Ui(85), kCentred, kButtonSize, kSkinWhite, false, false, {});
    }
    for (const char* cancel : {"Cancel", "BUTTON_CANCEL"}) {
        skin_->SetCaptionStyle(cancel, Ui(86), kCentred, kButtonSize, kSkinWhite, false, false, {});
    }
    skin_->SetCaptionStyle("BUTTON_New", Ui(72), kCentred, kButtonSize, kSkinWhite, false, false,
                           {});
    skin_->SetCaptionStyle("BUTTON_Delete", Ui(73), kCentred, kButtonSize, kSkinWhite, false, false,
                           {});
    // The repeat modes carry their meaning in words the window would not give them otherwise.
    for (int i = 1; i <= 3; ++i) {
        skin_->SetCaptionStyle("repeat" + std::to_string(i), Ui(65 + i), kCentred, kCaptionSize,
                               kSkinWhite, false, false, {});
    }
    if (mode_ == MacroWindowMode::RepeatedClick) {
        skin_->SetCaptionStyle("btn", Ui(ClickChoice(chosenButton_)), kCentred, kButtonSize,
                               kSkinWhite, false, false, {});
    }
    SetRecording(recording_, false);
    ApplyAccessibleNames();
}

void MacroWindow::ApplyAccessibleNames() {
    skin_->SetAccessibleName("BUTTON_EXIT", AccessibleCaption(AccessibleText::Close));
    skin_->SetAccessibleName("BUTTON_Delay_ON_OFF", Ui(71));
    skin_->SetAccessibleName("Macro", Ui(7));
    skin_->MarkOpensMenu("Macro");
    if (mode_ == MacroWindowMode::RepeatedClick) {
        skin_->SetAccessibleName("btn", Ui(137));
        skin_->MarkOpensMenu("btn");
    }
    keyField_->setAccessibleName(AccessibleCaption(AccessibleText::Key));
    repeatField_->setAccessibleName(Ui(138));
    nameEdit_->setAccessibleName(Ui(76));
    macroList_->setAccessibleName(Ui(108));
    eventList_->setAccessibleName(Ui(109));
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
            skin_->SetCaption("btn", Ui(choice));
            break;
        }
        case FunctionCategory::Macro: {
            eventList_->clear();
            for (const MacroEventLine& line : MacroEventLines(slot)) {
                // As a recorded line shows: the state picture and the key's name.
                auto* item = new QListWidgetItem(StateIcon(line.StateImage), Text(line.Caption));
                item->setData(Qt::UserRole, line.Data);
                eventList_->addItem(item);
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
        for (int i = 0; i < 3; ++i) {
            choice_.addAction(Ui(i))->setData(i);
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
        skin_->SetCaption("btn", Ui(index));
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
    if (hint_->Ask(skinDir_, "skin_message.ini", Ui(106), {}, {}) != QDialog::Accepted) {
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
                hint_->Ask(skinDir_, "skin_message_hint.ini", Ui(105), {}, {});
            }
            return;
        }
        insertPosition_ = -1;
        SetRecording(!recording_, true);
    }
}

void MacroWindow::SetRecording(bool on, bool apply) {
    recording_ = on;
    if (on) {
        held_.clear();
    }
    if (skin_) {
        skin_->SetCaptionStyle("BUTTON_Start_Record", Ui(on ? 70 : 69), kCentred, kButtonSize,
                               on ? kRecordingColour : kSkinWhite, false, false, {});
        skin_->SetChecked("BUTTON_Start_Record", on);
        skin_->SetCaption("BUTTON_Start_Record", Ui(on ? 70 : 69));
    }
    if (!apply) {
        return;
    }
    SetControlsEnabled(!on, false);
    if (on) {
        if (insertPosition_ < 0) {
            ButtonFunction blank = ButtonFunctionTable()[row::kMacro].Function;
            editor_.WorkingSlot.SetFunction(blank);
            ShowSlot(false);
        }
        SetCapture(true);
    } else {
        SetCapture(false);
        ReleaseHeldKeys();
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
    if (on == capturing_) {
        return;
    }
    capturing_ = on;
    hookWanted_ = on;
    lastVirtualKey_ = lastFlags_ = -1;
    on ? qApp->installEventFilter(this) : qApp->removeEventFilter(this);
}

int MacroWindow::RecordingLimit() const {
    return editor_.WorkingSlot.DelayOn() ? kRecordingLimitWithDelay : kRecordingLimit;
}

void MacroWindow::AddEventLine(KeyIndex key, bool press) {
    const int position = insertPosition_ < 0 ? eventList_->count() : insertPosition_;
    InsertEventLine(insertPosition_, key, press);
    if (insertPosition_ >= 0) {
        ++insertPosition_;
    }
    if (press) {
        held_.push_back({key, position});
    } else {
        std::erase_if(held_, [key](const HeldKey& held) { return held.Key == key; });
    }
    if (eventList_->count() >= RecordingLimit()) {
        SetRecording(false, true);
    }
}

void MacroWindow::ReleaseHeldKeys() {
    // The mouse would replay a press without its release as a key stuck down. Where the list
    // has no room for every release, the latest presses go; the others get their releases,
    // the last one pressed first.
    while (!held_.empty() &&
           eventList_->count() + static_cast<int>(held_.size()) > RecordingLimit()) {
        const int line = held_.back().Line;
        held_.pop_back();
        delete eventList_->takeItem(line);
        for (HeldKey& other : held_) {
            other.Line -= other.Line > line ? 1 : 0;
        }
    }
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        InsertEventLine(insertPosition_, it->Key, false);
        if (insertPosition_ >= 0) {
            ++insertPosition_;
        }
    }
    held_.clear();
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
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FinishNaming(false);
        return true;
    }
    if (nameEdit_->isVisible() && nameEdit_->hasFocus()) {
        return false;  // typing a macro's name
    }
    // Keys are taken from the key field only while it has the focus; other fields (the repeat
    // count) get theirs. A recording takes every key.
    if (!recording_ && !keyField_->hasFocus()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // The key's place on the keyboard, whatever the layout; its symbol only where X gives no
    // key code of ours.
    std::optional<VirtualKey> vk = MapX11KeyCode(key->nativeScanCode());
    if (!vk) {
        vk = MapX11Keysym(key->nativeVirtualKey());
    }
    if (!vk && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        vk = VirtualKey{key->key(), false};  // no native key (offscreen): letters still work
    }
    if (!vk) {
        return recording_ || keyField_->isVisible();
    }
    return OnHookedKey(vk->Code, vk->Extended, event->type() == QEvent::KeyRelease);
}

}  // namespace vantrel
