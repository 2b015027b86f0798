#pragma once

// What the desktop learns of the mouse's battery while the window may be hidden: the tray's
// tooltip line and a notification when it runs low.

#include <QObject>

#include "desktop/DesktopNotifier.h"
#include "device/BatteryAlert.h"
#include "device/BatteryMonitor.h"
#include "ui/TrayIcon.h"

namespace vantrel {

class BatteryNotices : public QObject {
public:
    // The session bus is opened by the first warning.
    BatteryNotices(TrayIcon& tray, const AppSettings& settings, LazyBus bus = {},
                   QObject* parent = nullptr);

    // After every change of the reading, the charging state, the connection and the language.
    // Without the receiver the tooltip shows no battery: the last reading may be long gone.
    void Update(const BatteryMonitor& battery, bool connected);

    DesktopNotifier& Notifier() { return notifier_; }

private:
    void Warn(BatteryWarning warning, int percent);

    TrayIcon& tray_;
    const AppSettings& settings_;
    BatteryAlert alert_;
    DesktopNotifier notifier_;
};

}  // namespace vantrel
