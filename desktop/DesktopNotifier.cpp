/*
 * Sends a notification as an asynchronous D-Bus call and remembers the id from the reply, which
 * the next call passes on so that the new message takes the old one's place. A missing bus and an
 * error reply both end in Undelivered with the original arguments.
 */
#include "desktop/DesktopNotifier.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace vantrel {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Vantrel";
constexpr const char* kDesktopEntry = "org.vantrel.Vantrel";

}  // namespace

QDBusMessage NotifyCall(uint replacesId, const Notification& notification) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QVariantMap hints = notification.Hints;
    // Inserted last, so it overrides a "desktop-entry" hint from the caller.
    hints.insert("desktop-entry", QString(kDesktopEntry));
    // The service checks argument order and D-Bus types: the id must stay a uint, the timeout an
    // int.
    call << QString(kAppName) << replacesId << QString(kDesktopEntry) << notification.Title
         << notification.Body << QStringList() << hints << notification.TimeoutMs;
    return call;
}

DesktopNotifier::DesktopNotifier(LazyBus bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void DesktopNotifier::Notify(const QString& title, const QString& body, Urgency urgency) {
    QDBusConnection& bus = bus_.Get();
    if (!bus.isConnected()) {
        emit Undelivered(title, body, urgency);
        return;
    }
    // The urgency hint must be a byte, hence uchar.
    const Notification notification{
        title, body, {{"urgency", QVariant::fromValue(static_cast<uchar>(urgency))}}};
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(NotifyCall(shownId_, notification)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, title, body, urgency] {
                const QDBusPendingReply<uint> reply = *watcher;
                // Deletion is deferred because the watcher is still emitting its signal.
                watcher->deleteLater();
                if (reply.isError()) {
                    emit Undelivered(title, body, urgency);
                    return;
                }
                shownId_ = reply.value();
            });
}

}  // namespace vantrel
