#pragma once

// The macro manager's event list: the recorded key and mouse lines, where a recording inserts,
// the keys held down during it, and the list's context menu.

#include <QListWidget>
#include <QMenu>
#include <QObject>
#include <functional>
#include <vector>

#include "core/buttons/KeyIndex.h"

namespace vantrel {

class EventListPanel : public QObject {
    Q_OBJECT

public:
    // Lines a macro holds; one fewer when its delays are on.
    static constexpr int kRecordingLimit = 40, kRecordingLimitWithDelay = 39;

    // The list is a child of parent, placed by the window.
    explicit EventListPanel(QWidget* parent);

    // Whether a recording runs: the menu stays shut meanwhile.
    std::function<bool()> Recording;
    // Whether a macro is chosen: recording from the menu needs one.
    std::function<bool()> HasMacro;
    // Starts a recording whose keys go in at line (-1: appended).
    std::function<void(int line)> RecordAt;
    // After the menu closes.
    std::function<void()> MenuClosed;

    QListWidget* List() const { return list_; }
    QMenu& Menu() { return menu_; }
    // Captions, and the inserts offered only while there is room.
    void PrepareMenu();

    // A line as recording or the menu makes it. follow: select it and bring it to the middle.
    void InsertLine(int position, KeyIndex key, bool press, bool follow = true);
    // A line read back from a stored macro.
    void AddStoredLine(int stateImage, const QString& caption, uint data);

    // Where recorded keys go from now on, -1: appended.
    void SetInsertPosition(int line) { insertPosition_ = line; }
    void ForgetHeldKeys() { held_.clear(); }
    int InsertPosition() const { return insertPosition_; }
    void AddRecorded(KeyIndex key, bool press);
    // Gives every key still held its release, within limit lines.
    void ReleaseHeldKeys(int limit);

private:
    void BuildMenu();
    void OnMenu(QAction* item);

    QListWidget* list_;
    QMenu menu_;
    int insertPosition_ = -1;  // where recorded keys go, -1: appended
    struct HeldKey {
        KeyIndex Key;
        int Line;  // the line of its press
    };
    std::vector<HeldKey> held_;  // pressed while recording, not yet released
};

}  // namespace vantrel
