/*
 * Holds one pending_ flag, which later arrivals and wake-ups raise and TryNow lowers. Events that
 * may clear the way queue TryNow, which looks at the receiver, the busy flag, the setting and the
 * files afresh, so an early or repeated call does nothing. A try that finds the mouse unavailable
 * leaves the request pending.
 */
#include "session/ProfileRestorer.h"

#include <QTimer>
#include <utility>

#include "device/DeviceLogging.h"

namespace vantrel {

ProfileRestorer::ProfileRestorer(Session& session, QObject* parent)
    : QObject(parent), session_(session), arrivedBefore_(session.IsReceiverConnected()) {
    DeviceLink& link = session_.Link();
    connect(&link, &DeviceLink::ReceiverArrived, this, &ProfileRestorer::HandleArrival);
    connect(&link, &DeviceLink::BusyChanged, this, [this](bool busy) {
        if (!busy) {
            TryLater();
        }
    });
    // A level the program sets keeps the profile busy without the link saying so.
    connect(&session_, &Session::CpiLevelSet, this, &ProfileRestorer::TryLater);
}

void ProfileRestorer::HandleArrival() {
    // exchange returns the old value and sets true: a receiver already connected at construction
    // counts as the first arrival, so the next one asks for a resend.
    if (std::exchange(arrivedBefore_, true)) {
        Request();
    } else {
        TryLater();  // a wake-up before the first arrival waited for it
    }
}

void ProfileRestorer::HandleResume() {
    Request();
}

void ProfileRestorer::Request() {
    if (session_.Settings().RestoreAfterReconnect) {
        pending_ = true;
        TryLater();
    }
}

void ProfileRestorer::TryLater() {
    if (pending_) {
        QTimer::singleShot(0, this, &ProfileRestorer::TryNow);
    }
}

void ProfileRestorer::TryNow() {
    ProfileBank& bank = session_.Bank();
    if (!pending_ || !session_.IsReceiverConnected() || bank.Busy) {
        return;  // the arrival or the end of the busy time tries again
    }
    // Lowered before the send, so a request made while it runs is kept for another round.
    pending_ = false;
    // The setting may have been switched off while the request waited.
    if (!session_.Settings().RestoreAfterReconnect) {
        return;
    }
    if (!session_.Store().MatchesFiles()) {
        qCInfo(lcDevice) << "profile not sent again: the window holds changes not applied";
        emit Declined();
        return;
    }
    ProfileBusy busy(bank.Busy);
    session_.Context().Transient = false;
    const ApplyResult result =
        session_.Link().SendProfile(bank.Device(), session_.Settings().DpiIndicator);
    qCInfo(lcDevice, "device profile sent again: %s", result.Complete ? "complete" : "incomplete");
    emit Restored(result.Complete);
}

}  // namespace vantrel
