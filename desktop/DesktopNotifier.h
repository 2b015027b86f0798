#pragma once

// Desktop notifications through the freedesktop notification service on the session bus. Where
// no service answers, Undelivered lets the caller show it another way (the tray's balloon).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "desktop/LazyBus.h"

namespace vantrel {

// One call of the notification service's Notify. The hints come on top of the program's own
// (its desktop entry).
struct Notification {
    static constexpr int kServerDefaultTimeout = -1;
    QString Title;
    QString Body;
    QVariantMap Hints;
    int TimeoutMs = kServerDefaultTimeout;
};

// The Notify call that shows notification, in place of the one with replacesId when it is shown.
QDBusMessage NotifyCall(uint replacesId, const Notification& notification);

class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    enum class Urgency { Normal = 1, Critical = 2 };
    Q_ENUM(Urgency)

    // The session bus is opened by the first notification.
    explicit DesktopNotifier(LazyBus bus = {}, QObject* parent = nullptr);

    // Sent without waiting; a later notification replaces the one still shown.
    void Notify(const QString& title, const QString& body, Urgency urgency);

signals:
    // No notification service took it: the listener shows it another way.
    void Undelivered(const QString& title, const QString& body, Urgency urgency);

private:
    LazyBus bus_;
    uint shownId_ = 0;
};

}  // namespace vantrel
