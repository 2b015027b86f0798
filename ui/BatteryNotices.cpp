/*
 * Turns battery readings into the tray's tooltip and picture and, when the charge runs low, into a
 * desktop notification. Update works out one percentage, gives it to the tray and then to the
 * alert, whose verdict Warn words and sends. A notification reported as undelivered comes back
 * through a signal and is shown by the tray icon instead.
 */
#include "ui/BatteryNotices.h"

#include "core/i18n/ShellText.h"

namespace vantrel {

namespace {

QString Text(ShellText text) {
    return QString::fromUtf8(GetShellText(text));
}

}  // namespace

BatteryNotices::BatteryNotices(TrayIcon& tray, const AppSettings& settings, LazyBus bus,
                               QObject* parent)
    : QObject(parent),
      tray_(tray),
      settings_(settings),
      alert_(settings.LowBatteryPercent),
      notifier_(std::move(bus)) {
    connect(&notifier_, &DesktopNotifier::Undelivered, this,
            [this](const QString& title, const QString& body, DesktopNotifier::Urgency urgency) {
                // Icon() may be null, and then nothing is shown.
                if (QSystemTrayIcon* icon = tray_.Icon()) {
                    icon->showMessage(title, body,
                                      urgency == DesktopNotifier::Urgency::Critical
                                          ? QSystemTrayIcon::Critical
                                          : QSystemTrayIcon::Warning);
                }
            });
}

void BatteryNotices::Update(const BatteryMonitor& battery, bool connected) {
    // -1 stands for no known percentage; without a receiver the old reading is not even looked at.
    const int percent = connected ? BatteryPercent(battery.Reading(), settings_.BatteryLowMark,
                                                   settings_.BatteryFullMark)
                                  : -1;
    if (!connected) {
        tray_.SetStatus({});
    } else if (battery.Charging()) {
        // Charging is asked before the percentage, so a charging mouse shows no number in the
        // tooltip.
        tray_.SetStatus(Text(ShellText::TrayCharging));
    } else if (percent >= 0) {
        tray_.SetStatus(Text(ShellText::TrayBattery).arg(percent));
    } else {
        tray_.SetStatus({});
    }
    tray_.SetBattery(connected ? TrayBattery{TrayBatteryStep(percent), battery.Charging()}
                               : TrayBattery{});
    // The alert is fed on each update, also with -1 while disconnected, and Warn does nothing when
    // it answers None.
    Warn(alert_.Update(percent, battery.Charging()), percent);
}

void BatteryNotices::Warn(BatteryWarning warning, int percent) {
    switch (warning) {
        case BatteryWarning::Low:
            notifier_.Notify(Text(ShellText::BatteryLowTitle),
                             Text(ShellText::BatteryLowBody).arg(percent),
                             DesktopNotifier::Urgency::Normal);
            break;
        case BatteryWarning::Critical:
            notifier_.Notify(Text(ShellText::BatteryCriticalTitle),
                             Text(ShellText::BatteryCriticalBody).arg(percent),
                             DesktopNotifier::Urgency::Critical);
            break;
        case BatteryWarning::None:
            break;
    }
}

}  // namespace vantrel
