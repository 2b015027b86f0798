/*
 * Shows a CPI level through the KDE on-screen display or, once a call to that has failed, as a
 * notification. Show picks the way by osdMissing_, which a failed call sets and a new registration
 * of the KDE shell clears. Notifications go out one at a time, since each needs the id from the
 * previous reply to replace that bubble.
 */
#include "desktop/LevelNotice.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <algorithm>
#include <utility>

#include "core/i18n/ShellText.h"
#include "core/profile/CpiStepTable.h"

namespace vantrel {

namespace {

constexpr const char* kOsdService = "org.kde.plasmashell";
constexpr const char* kOsdPath = "/org/kde/osdService";
constexpr const char* kOsdInterface = "org.kde.osdService";
constexpr const char* kOsdIcon = "input-mouse";
// Servers that draw a bar keep one bubble per tag and update it in place.
constexpr const char* kSynchronousTag = "vantrel-cpi-level";
constexpr uchar kLowUrgency = 0;

// The urgency hint must travel as a D-Bus byte, hence uchar and not int.
Notification LevelNotification(const QString& text, int share) {
    return {text,
            {},
            {{"value", share},
             {"transient", true},
             {"x-canonical-private-synchronous", QString(kSynchronousTag)},
             {"category", QString("device")},
             {"urgency", QVariant::fromValue(kLowUrgency)}},
            LevelNotice::kTimeoutMs};
}

}  // namespace

LevelNotice::LevelNotice(LazyBus bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

QDBusConnection& LevelNotice::Bus() {
    QDBusConnection& bus = bus_.Get();
    // The watcher is created once, and only on a live connection; until then each call checks
    // again.
    if (!watching_ && bus.isConnected()) {
        watching_ = true;
        auto* watcher = new QDBusServiceWatcher(kOsdService, bus,
                                                QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
                [this] { osdMissing_ = false; });
    }
    return bus;
}

QString LevelNotice::Text(int level, int cpi) {
    return QString::fromUtf8(GetShellText(ShellText::CpiLevelNotice)).arg(level + 1).arg(cpi);
}

int LevelNotice::Share(int cpi) {
    // Integer division rounds down: if the table ended at 16000, 800 CPI would give 80000 / 16000
    // = 5.
    return std::clamp(cpi * kFullShare / CpiStepTable.back(), 0, kFullShare);
}

void LevelNotice::ShowLevel(const MouseProfile& profile, int level) {
    const int step = profile.Cpi(level).Step;
    // A step past the end takes the last entry. A negative one becomes a huge unsigned number and
    // ends there too, so at does not throw.
    const int cpi = CpiStepTable.at(std::min<std::size_t>(step, CpiStepTable.size() - 1));
    Show(Text(level, cpi), Share(cpi));
}

void LevelNotice::Show(const QString& text, int share) {
    if (!Bus().isConnected()) {
        return;
    }
    if (osdMissing_) {
        Notify(LevelNotification(text, share));
        return;
    }
    ShowOnOsd(text, share);
}

void LevelNotice::ShowOnOsd(const QString& text, int share) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kOsdService, kOsdPath, kOsdInterface, "showText");
    // Without this the bus could start the KDE shell on another desktop.
    call.setAutoStartService(false);
    call << QString(kOsdIcon) << text;
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, text, share] {
        watcher->deleteLater();
        if (watcher->isError()) {
            osdMissing_ = true;
            // The level that met the error is still shown, not lost to the probe.
            Notify(LevelNotification(text, share));
        }
    });
}

void LevelNotice::Notify(const Notification& notification) {
    if (notifying_) {
        // Only the latest waiting level is kept: if levels 2, 3 and 4 arrive during one call, just
        // 4 is sent afterwards.
        next_ = notification;
        return;
    }
    notifying_ = true;
    auto* watcher =
        new QDBusPendingCallWatcher(Bus().asyncCall(NotifyCall(shownId_, notification)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        const QDBusPendingReply<uint> reply = *watcher;
        watcher->deleteLater();
        // After an error the old id stays, so the next notification still tries to replace the
        // last known bubble.
        HandleNotifyReply(reply.isError() ? shownId_ : reply.value());
    });
}

void LevelNotice::HandleNotifyReply(uint id) {
    shownId_ = id;
    // Cleared before Notify below, which would otherwise put the notification back into next_ with
    // no reply due to send it.
    notifying_ = false;
    if (next_) {
        const Notification next = *std::exchange(next_, std::nullopt);
        Notify(next);
    }
}

}  // namespace vantrel
