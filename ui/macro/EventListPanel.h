#pragma once

// The macro manager's event list: the recorded key and mouse lines, where a recording inserts,
// the keys held down during it, and the list's context menu.

#include <QListWidget>
#include <QMenu>
#include <QObject>
#include <vector>

#include "core/buttons/KeyIndex.h"

namespace vantrel {

enum class ListFocus { FollowLine, StayPut };

// What the list asks of the window it sits in.
class EventListHost {
public:
    // Whether a recording runs: the menu stays shut meanwhile.
    virtual bool Recording() const = 0;
    // Whether a macro is chosen: recording from the menu needs one.
    virtual bool HasMacro() const = 0;

protected:
    ~EventListHost() = default;
};

class EventListPanel : public QObject {
    Q_OBJECT

public:
    // Lines a macro holds; one fewer when its delays are on.
    static constexpr int kRecordingLimit = 40, kRecordingLimitWithDelay = 39;

    // Where recorded keys go when they are appended.
    static constexpr int kAppend = -1;

    // The list is a child of parent, placed by the window.
    EventListPanel(EventListHost& host, QWidget* parent);

    QListWidget* List() const { return list_; }
    QMenu& Menu() { return menu_; }
    // Captions, and the inserts offered only while there is room.
    void PrepareMenu();

    // A line as recording or the menu makes it; FollowLine selects it and brings it to the middle.
    void InsertLine(int position, KeyIndex key, bool press,
                    ListFocus focus = ListFocus::FollowLine);
    // A line read back from a stored macro.
    void AddStoredLine(int stateImage, const QString& caption, uint data);

    // Where recorded keys go from now on, or kAppend.
    void SetInsertPosition(int line) { insertPosition_ = line; }
    void ForgetHeldKeys() { held_.clear(); }
    int InsertPosition() const { return insertPosition_; }
    void AddRecorded(KeyIndex key, bool press);
    // Gives every key still held its release, within limit lines.
    void ReleaseHeldKeys(int limit);

signals:
    // The menu asks for a recording whose keys go in at line (or kAppend).
    void RecordRequested(int line);
    void MenuClosed();

private:
    void BuildMenu();
    void HandleMenuItem(QAction* item);

    EventListHost& host_;
    QListWidget* list_;
    QMenu menu_;
    int insertPosition_ = kAppend;  // where recorded keys go
    struct HeldKey {
        KeyIndex Key;
        int Line;  // the line of its press
    };
    std::vector<HeldKey> held_;  // pressed while recording, not yet released
};

}  // namespace vantrel
