#pragma once

// The CPI level chosen on the mouse, shown on screen for a moment: through the KDE shell's
// on-screen display where it runs, else as one notification that each new level replaces.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

#include "core/profile/MouseProfile.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/LazyBus.h"

namespace vantrel {

class LevelNotice : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 1500;
    static constexpr int kFullShare = 100;

    // The session bus is opened when the first level is shown.
    explicit LevelNotice(LazyBus bus = {}, QObject* parent = nullptr);

    // level counts from 0, as the profile does; the text counts from 1.
    void ShowLevel(const MouseProfile& profile, int level);
    // share: the level's CPI against the highest the mouse has, 0..100.
    void Show(const QString& text, int share);

    static QString Text(int level, int cpi);
    static int Share(int cpi);

private:
    QDBusConnection& Bus();
    void ShowOnOsd(const QString& text, int share);
    void Notify(const Notification& notification);
    void HandleNotifyReply(uint id);

    LazyBus bus_;
    bool watching_ = false;
    // Until the KDE shell (re)appears on the bus, notifications are used without asking it.
    bool osdMissing_ = false;
    uint shownId_ = 0;
    bool notifying_ = false;
    // What came while a Notify was on its way: its reply holds the id this one replaces.
    std::optional<Notification> next_;
};

}  // namespace vantrel
