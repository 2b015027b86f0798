/*
 * Keeps a macro's events as rows of a list widget, each row showing an icon and a name and
 * carrying the event's value in Qt::UserRole. Rows come from a recording, from the context menu or
 * from a stored macro, and the slot is later built from the rows themselves, so their order is the
 * macro's order. A recording works through insertPosition_, which moves on with each row inserted
 * there, and held_, which remembers the rows of presses still waiting for a release.
 * ReleaseHeldKeys must run when a recording ends, before the rows are read, so that it can
 * complete or remove those presses.
 */
#include "ui/macro/EventListPanel.h"

#include <QPainter>
#include <QPixmap>
#include <map>

#include "core/macro/KeyNameTable.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/SlotReadBack.h"
#include "ui/UiText.h"

namespace vantrel {

namespace {

// Draws a triangle that points down for a press and up for a release, blue for a key and green for
// a mouse button. Presses are 0 and 3, releases 1 and 4, so the parity that means press flips at
// 3: image 0 gives 0 == 0 and image 3 gives 1 == 1, both a press, while image 4 gives 0 == 1, a
// release.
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

}  // namespace

EventListPanel::EventListPanel(EventListHost& host, QWidget* parent)
    : QObject(parent), host_(host), list_(new QListWidget(parent)) {
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Only on a chosen line, and never while recording: inserts would move the recording's
        // place under it.
        if (host_.Recording() || list_->currentRow() < 0) {
            return;
        }
        // Captions and visibility are set afresh at each opening, so the menu follows the present
        // language and the present number of lines.
        PrepareMenu();
        // The position arrives in the viewport's coordinates, not in those of the list's outer
        // frame, so the viewport has to map it to the screen.
        menu_.exec(list_->viewport()->mapToGlobal(at));
    });
    BuildMenu();
}

// Runs once, from the constructor, and gives the actions object names but no captions. The names
// tie the menu together: PrepareMenu finds captions by them and HandleMenuItem decides by them
// what to do, so a renamed action must change in all three methods.
void EventListPanel::BuildMenu() {
    auto item = [this](QMenu& menu, const char* name) {
        QAction* action = menu.addAction(QString());
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, action] { HandleMenuItem(action); });
        return action;
    };
    item(menu_, "StartRecordBefore");
    item(menu_, "StartRecordAfter");
    item(menu_, "InsertDelay")->setVisible(false);  // recording keeps no timing
    QMenu* mouse = menu_.addMenu(QString());
    mouse->menuAction()->setObjectName("InsertMouseEvent");
    for (const char* button : {"Left", "Right", "Middle", "Forward", "Backward"}) {
        QMenu* sub = mouse->addMenu(QString());
        sub->menuAction()->setObjectName(button);
        for (const char* what : {"Down", "Up", "Click"}) {
            // Joins button and action into names such as LeftDown or ForwardClick, which
            // HandleMenuItem takes apart again by prefix. The temporary string lives until the
            // call returns, long enough for the object name to be copied.
            item(*sub, (std::string(button) + what).c_str());
        }
    }
    item(menu_, "EditDelay")->setVisible(false);
    item(menu_, "Delete");
}

void EventListPanel::PrepareMenu() {
    const std::map<std::string, UiString> captions = {
        {"StartRecordBefore", UiString::EventMenuRecordBefore},
        {"StartRecordAfter", UiString::EventMenuRecordAfter},
        {"InsertDelay", UiString::EventMenuInsertDelay},
        {"InsertMouseEvent", UiString::EventMenuInsertMouseEvent},
        {"Left", UiString::EventButtonLeft},
        {"Right", UiString::EventButtonRight},
        {"Middle", UiString::EventButtonMiddle},
        {"Forward", UiString::EventButtonForward},
        {"Backward", UiString::EventButtonBackward},
        {"EditDelay", UiString::EventMenuEditDelay},
        {"Delete", UiString::EventMenuDelete}};
    const bool room = list_->count() < kRecordingLimitWithDelay;
    // The search is recursive, so it also reaches the submenus and their own menu actions. Only
    // the three inserting entries have their visibility set here; the two delay entries stay
    // hidden as BuildMenu left them.
    for (QAction* action : menu_.findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        if (const auto it = captions.find(name); it != captions.end()) {
            // Whole names are tried first, and the endings serve only names missing from the
            // table: Left finds its own caption, while LeftDown falls through to the caption for
            // Down.
            action->setText(Ui(it->second));
        } else if (name.ends_with("Down") || name.ends_with("Up") || name.ends_with("Click")) {
            action->setText(Ui(name.ends_with("Down") ? UiString::EventActionDown
                               : name.ends_with("Up") ? UiString::EventActionUp
                                                      : UiString::EventActionClick));
        }
        if (name == "StartRecordBefore" || name == "StartRecordAfter" ||
            name == "InsertMouseEvent") {
            action->setVisible(room);
        }
    }
}

// Puts one event into the list. A negative position, such as kAppend, or one beyond the end
// appends and scrolls to the bottom, whatever focus says; a position equal to the count still
// counts as an insert. focus matters only for inserts, where StayPut leaves selection and
// scrolling alone.
void EventListPanel::InsertLine(int position, KeyIndex key, bool press, ListFocus focus) {
    const std::string_view mouse = MouseButtonName(key);
    const std::string_view name = mouse.empty() ? KeyIndexName(key) : mouse;
    constexpr int kKeyPress = 0, kKeyRelease = 1, kMousePress = 3, kMouseRelease = 4;
    const int image =
        mouse.empty() ? (press ? kKeyPress : kKeyRelease) : (press ? kMousePress : kMouseRelease);
    auto* item = new QListWidgetItem(StateIcon(image), ToQString(name));
    // Key and direction share one number, with the flag set for a press only. ReadMacroInputs
    // takes the event from this value, never from the icon or the text.
    item->setData(Qt::UserRole, static_cast<uint>(key | (press ? kEventPressFlag : 0)));
    if (position < 0 || position > list_->count()) {
        list_->addItem(item);
        list_->scrollToBottom();
    } else {
        list_->insertItem(position, item);
        if (focus == ListFocus::FollowLine) {
            list_->setCurrentRow(position);
            list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        }
    }
}

// The caller supplies picture, caption and value ready made, and the line always goes to the end,
// so stored lines must be added in their macro's order.
void EventListPanel::AddStoredLine(int stateImage, const QString& caption, uint data) {
    auto* item = new QListWidgetItem(StateIcon(stateImage), caption);
    item->setData(Qt::UserRole, data);
    list_->addItem(item);
}

void EventListPanel::HandleMenuItem(QAction* item) {
    // After a menu the skin forgets its pointer state, as after every popup.
    struct Closed {
        EventListPanel& panel;
        ~Closed() { emit panel.MenuClosed(); }
    } closed{*this};
    const std::string name = item->objectName().toStdString();
    const int line = list_->currentRow();
    if (name == "StartRecordBefore" || name == "StartRecordAfter") {
        if (!host_.HasMacro()) {
            return;
        }
        emit RecordRequested(line < 0 ? kAppend : line + (name == "StartRecordAfter" ? 1 : 0));
    } else if (name == "Delete") {
        if (line >= 0) {
            // takeItem hands the row over to the caller, so it must be deleted here.
            delete list_->takeItem(line);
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
                InsertLine(at++, key, true, ListFocus::StayPut);
            }
            if (what != "Down") {
                InsertLine(at, key, false, ListFocus::StayPut);
            }
        }
    }
}

void EventListPanel::AddRecorded(KeyIndex key, bool press) {
    // The row is worked out before the insert, because when appending the count is the new line's
    // index only until the line is added. Lines recorded later go in below it, so the row
    // remembered for a held key stays right.
    const int position = insertPosition_ < 0 ? list_->count() : insertPosition_;
    InsertLine(insertPosition_, key, press);
    if (insertPosition_ >= 0) {
        ++insertPosition_;
    }
    if (press) {
        held_.push_back({key, position});
    } else {
        // A release settles every remembered press of that key. Its own line has already been
        // added, even when no press was recorded for it.
        std::erase_if(held_, [key](const HeldKey& held) { return held.Key == key; });
    }
}

void EventListPanel::ReleaseHeldKeys(int limit) {
    // The mouse would replay a press without its release as a key stuck down. Where the list
    // has no room for every release, the latest presses go; the others get their releases,
    // the last one pressed first.
    while (!held_.empty() && list_->count() + static_cast<int>(held_.size()) > limit) {
        const int line = held_.back().Line;
        held_.pop_back();
        delete list_->takeItem(line);
        for (HeldKey& other : held_) {
            other.Line -= other.Line > line ? 1 : 0;
        }
        // Inserting: the releases go where the next recorded line would have, which moved up.
        insertPosition_ -= insertPosition_ > line ? 1 : 0;
    }
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        InsertLine(insertPosition_, it->Key, false);
        if (insertPosition_ >= 0) {
            ++insertPosition_;
        }
    }
    held_.clear();
}

}  // namespace vantrel
