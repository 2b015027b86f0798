#pragma once

// Desktop notifications through the freedesktop notification service on the session bus. Where
// no service answers, the caller's fallback shows the message instead (the tray's balloon).

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

namespace vantrel {

class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    enum class Urgency { Normal = 1, Critical = 2 };

    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // Sent without waiting; a later notification replaces the one still shown.
    void Notify(const QString& title, const QString& body, Urgency urgency);

    std::function<void(const QString& title, const QString& body, Urgency urgency)> Fallback;

private:
    void UseFallback(const QString& title, const QString& body, Urgency urgency);

    QDBusConnection bus_;
    uint shownId_ = 0;
};

}  // namespace vantrel
