#pragma once

// Sends the device profile again when the mouse may have lost it: the receiver plugged in again
// (not its first arrival in this run) or the system woken from sleep. Only while the user wants
// it (RestoreAfterReconnect). One request at a time is pending: it waits for the receiver and
// for a running apply or level change to end, and is dropped when the window holds edits
// nobody applied (the profiles in memory differ from their files), since sending those would
// apply them unasked and sending the files' would go behind the window's back.

#include <QObject>

#include "session/Session.h"

namespace vantrel {

class ProfileRestorer : public QObject {
    Q_OBJECT

public:
    explicit ProfileRestorer(Session& session, QObject* parent = nullptr);

    // The system woke: the profile goes out once the receiver is there and free.
    void HandleResume();
    bool Pending() const { return pending_; }

signals:
    // The device profile was sent again; complete when the mouse acknowledged every command.
    void Restored(bool complete);
    // A request was dropped: the window holds edits nobody applied.
    void Declined();

private:
    void HandleArrival();
    void Request();
    // Queued, so whatever emitted the cause (an arrival, the end of an apply) is through first.
    void TryLater();
    void TryNow();

    Session& session_;
    bool pending_ = false;
    bool arrivedBefore_ = false;
};

}  // namespace vantrel
