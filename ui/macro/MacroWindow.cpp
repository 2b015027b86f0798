/*
 * Runs one modal edit of a button slot. EditButtonSlot copies the slot into the editor, builds the
 * skin, lets the mode's panel place its widgets, and copies the slot back if the dialog ends as
 * Accepted. Clicks come to HandleClick, which keeps OK, Cancel and the choice menu and passes the
 * rest to the panel. Keys go from the capture through heldKeys_ to HandleKey, which fills the key
 * field or adds a line to a recording. The skin lives for one opening, so panel calls that use it
 * must fall between its building and its reset.
 */
#include "ui/macro/MacroWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "core/macro/KeyNameTable.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/UiText.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroCaptions.h"
#include "ui/macro/MacroWidgets.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

// Indexed by SlotEditor, like panels_, so the two must keep the same order: the third entry of
// each belongs to the repeated key.
constexpr UiString kTitleStrings[] = {UiString::ComboKey, UiString::RepeatedClick,
                                      UiString::RepeatedKey, UiString::MacroManager,
                                      UiString::MacroSelect};
constexpr int kPlaceInset = 3;
// Long enough for a repeat's press to arrive after its release, short enough to go unseen.
constexpr int kReleaseWaitMs = 50;

}  // namespace

// Set while exec() runs and null otherwise. The application state handler uses it to ignore
// changes while the window is closed.
MacroWindow* MacroWindow::showing_ = nullptr;

MacroPanel& MacroWindow::Panel() {
    return *panels_.at(static_cast<std::size_t>(mode_));
}

MacroInputs MacroWindow::Inputs() const {
    return ReadMacroInputs(parts_);
}

// parts_ dereferences the widget pointers, so the class declares them before it. The panels take a
// reference to parts_ and are declared after it. Moving a member across parts_ would bind
// references to things not yet made.
MacroWindow::MacroWindow(QWidget* mainWindow, std::filesystem::path skinDir,
                         std::filesystem::path libraryFile, SkinMessageBox* messages)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      skinDir_(std::move(skinDir)),
      mainWindow_(mainWindow),
      editor_(std::move(libraryFile)),
      view_(new SkinView(this)),
      keyField_(MakeKeyField(this)),
      repeatField_(MakeNumberField(this)),
      nameEdit_(new QLineEdit(this)),
      macroList_(new QListWidget(this)),
      events_(new EventListPanel(static_cast<EventListHost&>(*this), this)),
      capture_(new KeyCapture(static_cast<KeyCaptureHost&>(*this), this)),
      parts_{editor_,
             *view_,
             *keyField_,
             *repeatField_,
             *nameEdit_,
             *macroList_,
             *events_,
             choice_,
             messages,
             skinDir_,
             static_cast<MacroWindowHost&>(*this)} {
    nameEdit_->setMaxLength(static_cast<int>(ButtonSlot::kNameMaxUnits));
    StyleList(*macroList_);
    StyleList(*events_->List());
    ConnectParts();
    // The capture exists only while the program is the active one.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (showing_ != this) {
                    return;
                }
                // Flush comes before Clear, so that the waiting release is handed on and not
                // dropped with the rest of the filter's state.
                capture_->SetApplicationActive(state == Qt::ApplicationActive);
                // A release waiting for a repeat's press was a real one: none comes now.
                if (const auto released = heldKeys_.Flush()) {
                    HandleKey(*released);
                }
                heldKeys_.Clear();
            });
}

void MacroWindow::ConnectParts() {
    connect(macroList_, &QListWidget::currentRowChanged, this,
            [this](int row) { manager_.ChooseRow(row); });
    // textEdited reports the user's typing and not setText, so the correction below does not call
    // this handler again.
    connect(repeatField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        // With a range of 0 to 20, "25" becomes "20" and "07" becomes "7", since the text is
        // compared and not just the value. Empty text was let through above so that a new number
        // can be typed.
        const auto [low, high] = parts_.RepeatRange;
        const int value = std::clamp(text.toInt(), low, high);
        if (QString::number(value) != text) {
            repeatField_->setText(QString::number(value));
        }
    });
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { manager_.FinishNaming(true); });
    nameEdit_->installEventFilter(this);  // Esc ends the naming, not the window
    // The insert position is set before recording starts, so that it is in place when the first
    // key arrives.
    connect(events_, &EventListPanel::RecordRequested, this, [this](int line) {
        events_->SetInsertPosition(line);
        manager_.SetRecording(true, RecordingEffect::Apply);
    });
    connect(events_, &EventListPanel::MenuClosed, this, [this] {
        // The skin is null between openings.
        if (skin_) {
            skin_->ReleaseMouse();
        }
    });
    // A release held back to see whether a repeat's press follows: none came, so it was one.
    releaseTimer_.setSingleShot(true);
    releaseTimer_.setInterval(kReleaseWaitMs);
    connect(&releaseTimer_, &QTimer::timeout, this, [this] {
        if (const auto released = heldKeys_.Flush()) {
            HandleKey(*released);
        }
    });
}

// The capture is a child of this window, deleted by the base class after this body, so it can
// still be switched off here.
MacroWindow::~MacroWindow() {
    SetCapture(false);
    skin_.reset();
}

void MacroWindow::Place(QWidget* widget, const std::string& control) {
    SkinControl* b = skin_->FindButton(control);
    // A mode's skin may lack the control. The widget then stays hidden, as EditButtonSlot left it.
    if (b == nullptr) {
        return;
    }
    b->Shown = false;  // the widget takes its place: neither drawn nor hit nor read out
    const SkinRect& r = b->MainArea.Rect;
    // The inset comes off both sides, so a control 60 wide gets a widget 54 wide, starting 3 in
    // from its left edge.
    widget->setGeometry(r.Left + kPlaceInset, r.Top + kPlaceInset, r.Width() - 2 * kPlaceInset,
                        r.Height() - 2 * kPlaceInset);
    widget->show();
    widget->raise();
}

// Works on a copy of slot, so Cancel, a skin that fails to build and a failed encoding all leave
// the caller's slot as it was.
QDialog::DialogCode MacroWindow::EditButtonSlot(const std::string& skinFile, SlotEditor mode,
                                                ButtonSlot& slot) {
    mode_ = mode;
    editor_.WorkingSlot = slot;
    parts_.CapturedKey = 0;
    // Hidden first because SetUp shows just the widgets its mode places. A key field left visible
    // from an earlier opening would also draw keys to itself, since HandleHookedKey and HandleKey
    // go by its visibility.
    for (QWidget* w : {static_cast<QWidget*>(keyField_), static_cast<QWidget*>(repeatField_),
                       static_cast<QWidget*>(nameEdit_), static_cast<QWidget*>(macroList_),
                       static_cast<QWidget*>(events_->List())}) {
        w->hide();
    }
    skin_.reset();
    parts_.Shown = nullptr;
    skin_ = BuildWindowSkin(*this, *view_, skinDir_, skinFile, *this, mainWindow_, true);
    if (!skin_) {
        view_->SetSkin(nullptr);
        return QDialog::Rejected;
    }
    // Must be set before SetUp, because the panels reach the skin through it.
    parts_.Shown = skin_.get();
    Panel().SetUp();
    // For the library modes LoadLibrary fills the menu again, once the names are loaded.
    FillChoiceMenu();
    if (mode_ == SlotEditor::MacroManager || mode_ == SlotEditor::MacroSelect) {
        LoadLibrary();
    }
    // Comes before ApplyCaptions, which in the repeated click mode captions the button from
    // ChosenButton. For a slot holding a repeated click, ShowSlot has just set that value.
    ShowSlot(SlotView::Full);
    ApplyCaptions();
    const bool capturesKeys = Panel().CapturesKeys();
    SetCapture(capturesKeys);
    if (capturesKeys) {
        keyField_->setFocus(Qt::OtherFocusReason);  // the first key pressed is the one captured
    } else {
        view_->setFocus(Qt::OtherFocusReason);
    }
    skin_->RedrawAll();
    MakeModalToMainWindow(*this, mainWindow_);
    showing_ = this;
    const auto result = exec() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    showing_ = nullptr;
    // Recording and capture are ended while the skin is still there. parts_.Shown is cleared after
    // that, just before the skin itself goes.
    manager_.SetRecording(false, RecordingEffect::ShowOnly);
    SetCapture(false);
    // Whatever the window was doing when it closed, the next opening starts usable.
    nameEdit_->hide();
    manager_.SetControlsEnabled(true, EditPhase::Recording);
    if (result == QDialog::Accepted) {
        slot = editor_.WorkingSlot;
    }
    view_->SetSkin(nullptr);
    parts_.Shown = nullptr;
    skin_.reset();
    return result;
}

void MacroWindow::LoadLibrary() {
    editor_.LoadMacroLibrary(true);
    // Negative when the library has no macro of the slot's name. The caption is then empty and the
    // list has no current row.
    const int index = editor_.FindMacroByName(editor_.WorkingSlot.SlotName());
    macroList_->clear();
    for (const auto& name : editor_.Names) {
        macroList_->addItem(QString::fromStdU16String(name));
    }
    skin_->SetCaption(control::kMacroChoice,
                      index >= 0 ? QString::fromStdU16String(editor_.Names[index]) : QString());
    // Told directly, since setCurrentRow emits nothing when the row does not change, as from no
    // row to -1. When the row does change, the signal also reaches manager_.ChooseRow.
    editor_.SelectMacro(index);
    macroList_->setCurrentRow(index);
    FillChoiceMenu();
}

void MacroWindow::ApplyCaptions() {
    const UiString title = kTitleStrings[static_cast<int>(mode_)];
    ApplyMacroWindowCaptions(*skin_, title);
    setWindowTitle(Ui(title));
    manager_.ApplyCaptions();
    ApplyAccessibleNames();
    if (mode_ == SlotEditor::RepeatedClick) {
        repeatedClick_.ApplyCaptions();
    }
}

void MacroWindow::ApplyAccessibleNames() {
    skin_->SetAccessibleName(control::kExit, AccessibleCaption(AccessibleText::Close));
    skin_->SetAccessibleName(control::kDelay, Ui(UiString::RecordDelayToggle));
    skin_->SetAccessibleName(control::kMacroChoice, Ui(UiString::Macro));
    skin_->MarkOpensMenu(control::kMacroChoice);
    keyField_->setAccessibleName(AccessibleCaption(AccessibleText::Key));
    repeatField_->setAccessibleName(Ui(UiString::RepeatCaption));
    nameEdit_->setAccessibleName(Ui(UiString::RenameMacro));
    macroList_->setAccessibleName(Ui(UiString::MacroListCaption));
    events_->List()->setAccessibleName(Ui(UiString::KeySequenceCaption));
}

// The panel is picked by the function the slot holds and not by mode_. A macro is the exception:
// the manager and the macro choice both show one, so it goes to the panel of the current mode. A
// function with no case here leaves the controls as they are.
void MacroWindow::ShowSlot(SlotView view) {
    switch (editor_.WorkingSlot.Function().Kind()) {
        case FunctionCategory::KeyCombination:
            combination_.ShowSlot(view);
            break;
        case FunctionCategory::RepeatedKey:
            repeatedKey_.ShowSlot(view);
            break;
        case FunctionCategory::RepeatedClick:
            repeatedClick_.ShowSlot(view);
            break;
        case FunctionCategory::Macro:
            Panel().ShowMacroSlot(view);
            break;
        default:
            break;
    }
    if (mode_ == SlotEditor::MacroManager) {
        manager_.ShowSlot(view);
    }
    skin_->Present(false);
}

// Cleared each time, as one menu serves both modes that offer a choice. In the other modes it
// stays empty.
void MacroWindow::FillChoiceMenu() {
    choice_.clear();
    if (mode_ == SlotEditor::RepeatedClick) {
        repeatedClick_.FillChoiceMenu();
    } else if (mode_ == SlotEditor::MacroSelect) {
        select_.FillChoiceMenu();
    }
    DressPopupMenu(&choice_, [this](QAction* item) { HandleChoice(item); });
}

void MacroWindow::HandleChoice(QAction* item) {
    // The number the panel stored with the item: a button choice from 0 to 2, or an index into
    // Editor.Names.
    const int index = item->data().toInt();
    if (mode_ == SlotEditor::RepeatedClick) {
        repeatedClick_.Choose(index);
    } else if (mode_ == SlotEditor::MacroSelect) {
        select_.Choose(index, item->text());
    }
}

void MacroWindow::Finish(bool ok) {
    if (!ok) {
        reject();
        return;
    }
    // Must run before Inputs() is read: the macro choice writes its repeat count into the repeat
    // field here.
    Panel().BeforeFinish();
    const bool built = editor_.BuildFunction(true, Inputs(), mode_ == SlotEditor::MacroManager);
    // OK also ends as Rejected when the encoding fails, and the dialog closes either way.
    done(built ? QDialog::Accepted : QDialog::Rejected);
}

void MacroWindow::HandleClick(SkinControl& button) {
    const std::string& name = button.Name;
    if (name == control::kMacroOk || name == control::kOk) {
        Finish(true);
    } else if (name == control::kMacroCancel || name == control::kCancel ||
               name == control::kMacroExit || name == control::kExit) {
        // The click choice opens the menu in the repeated click mode alone; the repeated key mode
        // lays its key field over that same control.
        Finish(false);
    } else if ((name == control::kClickChoice && mode_ == SlotEditor::RepeatedClick) ||
               name == control::kMacroChoice) {
        ShowMenuUnder(&choice_, *skin_, *view_, name);
        skin_->ReleaseMouse();
    } else {
        Panel().HandleClick(button);
    }
}

void MacroWindow::SetCapture(bool on) {
    // Asking for the state already wanted keeps the held keys. A real change forgets them, so that
    // a key pressed before it does not count as held after it.
    if (on != capture_->Wanted()) {
        capture_->SetWanted(on);
        heldKeys_.Clear();
    }
}

bool MacroWindow::HandleHookedKey(int virtualKey, bool extended, bool up, bool autoRepeat,
                                  uint64_t timeMs) {
    // Both are read before HandleKey runs, so the answer fits the state in which the key arrived,
    // whatever handling it changes.
    const bool keyField = keyField_->isVisible();
    const bool recording = Recording();
    // Repeats of a held key, and releases nobody saw pressed, are swallowed but change nothing.
    for (const KeyEvent& key : heldKeys_.Take({virtualKey, extended, up, autoRepeat, timeMs})) {
        HandleKey(key);
    }
    if (heldKeys_.HasPending()) {
        // Starting a running timer restarts it, so the wait counts from the latest key that left a
        // release pending.
        releaseTimer_.start();
    }
    return keyField || recording;
}

void MacroWindow::HandleKey(const KeyEvent& key) {
    const KeyLookup found = LookupVirtualKey(key.VirtualKey, key.Extended);
    // Index 0 means the table has no such key; it is dropped here, though the caller may still
    // swallow it.
    if (found.Index == 0) {
        return;
    }
    if (keyField_->isVisible() && mode_ != SlotEditor::MacroManager) {
        // Releases are ignored, so the field keeps the last key pressed. A recording below takes
        // both directions.
        if (!key.Up) {
            keyField_->setText(ToQString(found.Name));
            parts_.CapturedKey = found.Index;
        }
    } else if (Recording()) {
        manager_.AddEventLine(found.Index, !key.Up);
    }
}

bool MacroWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        manager_.FinishNaming(false);
        return true;
    }
    return false;
}

bool MacroWindow::HandleCapturedKey(const CapturedKey& key) {
    // A key that came without a code cannot be shown or recorded, but it is still swallowed while
    // keys are being taken.
    if (!key.Key) {
        return Recording() || keyField_->isVisible();
    }
    return HandleHookedKey(key.Key->Code, key.Key->Extended, key.Up, key.AutoRepeat, key.TimeMs);
}

bool MacroWindow::WantsKeysFor(QObject*) const {
    // Tested before the recording, so a name being typed keeps its keys even then.
    if (nameEdit_->isVisible() && nameEdit_->hasFocus()) {
        return false;  // typing a macro's name
    }
    // Keys are taken from the key field only while it has the focus; other fields (the repeat
    // count) get theirs. A recording takes every key.
    return Recording() || keyField_->hasFocus();
}

}  // namespace vantrel
