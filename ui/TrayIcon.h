#pragma once

// The program's place in the tray: its icon (plugged or unplugged), and the menu that opens the
// window or ends the program.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <filesystem>

namespace vantrel {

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

    QSystemTrayIcon* Icon() const { return icon_; }
    QAction* ConfigAction() const { return configAction_; }

signals:
    void ShowRequested();
    void ExitRequested();

private:
    void Create();

    QString toolTip_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu menu_;
    QAction* configAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QIcon iconNormal_;
    QIcon iconUnplug_;
    bool connected_ = false;
    bool enabled_ = true;
};

}  // namespace vantrel
