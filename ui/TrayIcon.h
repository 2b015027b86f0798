#pragma once

// The program's place in the tray: its icon (plugged or unplugged, the battery drawn over it),
// a tooltip with the battery, and the menu that opens the window, starts the program with the
// desktop or ends it.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <array>
#include <filesystem>
#include <string>

#include "core/settings/Settings.h"
#include "ui/TrayBatteryIcons.h"

namespace vantrel {

// The program's own options the tray menu turns on and off, in menu order.
enum class TrayOption { CpiLevelNotice, RestoreAfterReconnect, Count };
inline constexpr std::size_t kTrayOptionCount = static_cast<std::size_t>(TrayOption::Count);

class TrayIcon : public QObject {
    Q_OBJECT

public:
    TrayIcon(const std::filesystem::path& dataDir, QString toolTip, QObject* parent = nullptr);

    // The icon talks to the desktop's tray over D-Bus, which can take a while: it is created once
    // the event loop runs, after the window has had its chance to appear.
    void ShowLater(bool connected);
    void SetConnected(bool connected);
    // While disabled (an apply runs) the menu is greyed and clicks on the icon do nothing.
    void SetEnabled(bool enabled);
    void ApplyCaptions();
    // Offers "Start with the desktop", which writes or removes the autostart entry file whose
    // Exec line is exec. Without a call the item stays hidden.
    void UseAutostart(std::filesystem::path file, std::string exec);
    // Shows the options' check items, checked as settings holds them; a click changes settings
    // and saves it to files at once.
    void UseOptions(AppSettings& settings, SettingsFiles files);
    // Offers "Profiles per application...", which asks for the rules window. Without a call the
    // item stays hidden.
    void OfferRules();
    // The line under the program's name: the battery, or nothing when unknown.
    void SetStatus(const QString& status);
    // What the icon shows of the battery while the receiver is there.
    void SetBattery(TrayBattery battery);

    QSystemTrayIcon* Icon() const { return icon_; }
    QAction* ConfigAction() const { return configAction_; }
    QAction* AutostartAction() const { return autostartAction_; }
    QAction* RulesAction() const { return rulesAction_; }
    QAction* OptionAction(TrayOption option) const {
        return optionActions_.at(static_cast<std::size_t>(option));
    }
    QString ToolTip() const;
    // The icon as the tray shows it, or will once it is there.
    const QIcon& ShownIcon() const { return shownIcon_; }

signals:
    void ShowRequested();
    void RulesRequested();
    void ExitRequested();

private:
    void Create();
    void ToggleAutostart(bool on);
    void ToggleOption(TrayOption option, bool on);
    void UpdateIcon();

    QString toolTip_;
    QString status_;
    std::filesystem::path autostartFile_;
    std::string autostartExec_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu menu_;
    QAction* configAction_ = nullptr;
    QAction* autostartAction_ = nullptr;
    QAction* rulesAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    std::array<QAction*, kTrayOptionCount> optionActions_{};
    AppSettings* settings_ = nullptr;
    SettingsFiles files_;
    QIcon iconNormal_;
    QIcon iconUnplug_;
    TrayBatteryIcons batteryIcons_{QIcon()};
    TrayBattery battery_;
    QIcon shownIcon_;
    bool connected_ = false;
    bool enabled_ = true;
};

}  // namespace vantrel
