#include "desktop/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace vantrel {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Vantrel";
constexpr const char* kDesktopEntry = "org.vantrel.Vantrel";
constexpr int kServerDefaultTimeout = -1;

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void DesktopNotifier::Notify(const QString& title, const QString& body, Urgency urgency) {
    if (!bus_.isConnected()) {
        emit Undelivered(title, body, urgency);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    const QVariantMap hints{
        {"urgency", QVariant::fromValue(static_cast<uchar>(urgency))},
        {"desktop-entry", QString(kDesktopEntry)},
    };
    call << QString(kAppName) << shownId_ << QString(kDesktopEntry) << title << body
         << QStringList() << hints << kServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, title, body, urgency] {
                const QDBusPendingReply<uint> reply = *watcher;
                watcher->deleteLater();
                if (reply.isError()) {
                    emit Undelivered(title, body, urgency);
                    return;
                }
                shownId_ = reply.value();
            });
}

}  // namespace vantrel
