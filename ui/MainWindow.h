#pragma once

// The main window: a borderless skinned frame hosting four pages, living in the tray. It shows
// the session it is given (settings, profiles, the link to the mouse) and owns the skins.

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "session/Session.h"
#include "skin/widgets/SkinView.h"
#include "ui/BatteryNotices.h"
#include "ui/LanguageMenu.h"
#include "ui/ProfileCommands.h"
#include "ui/TrayIcon.h"
#include "ui/WindowFrame.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroWindow.h"
#include "ui/pages/AdvPage.h"
#include "ui/pages/ButtonPage.h"
#include "ui/pages/CpiPage.h"

namespace vantrel {

struct MainWindowOptions {
    bool ShowOnFirstArrival = true;
};

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Opens on the profile the session holds as current.
    explicit MainWindow(Session& session, MainWindowOptions options = {});
    ~MainWindow() override;

    // Loads the profiles, builds the skins and captions. False when the skins are missing.
    bool Start();
    // Start-up is complete: device events are taken and the receiver is looked for once.
    void EnableDeviceEvents();

    void ShowMainWindow(bool show, bool force);
    void UpdateConnectionIndicators();
    void ShowPage(int index);
    void RefreshPages();
    void SetLanguage(int language);
    bool DispatchCommand(SkinControl& button);
    // Closes for good (tray Exit, a second start with Destroy).
    void ExitProgram();

    // What tests reach.
    Skin* MainSkin() const { return mainSkin_.get(); }
    Skin* PageSkin(int index) const { return pageSkins_.at(index).get(); }
    int CurrentPage() const { return currentPage_; }
    ProfileBank& Bank() { return bank_; }
    AppSettings& Settings() { return settings_; }
    DeviceLink& Link() { return link_; }
    SkinMessageBox& Messages() { return *messageBox_; }
    QSystemTrayIcon* Tray() const { return tray_->Icon(); }
    QAction* ConfigAction() const { return tray_->ConfigAction(); }
    TrayIcon& TrayPlace() const { return *tray_; }
    BatteryNotices& Notices() const { return *batteryNotices_; }
    LanguageMenu& Languages() { return languageMenu_; }
    const AppPaths& Paths() const { return paths_; }
    CpiPage* Cpi() const { return cpiPage_.get(); }
    ButtonPage* Buttons() const { return buttonPage_.get(); }
    AdvPage* Adv() const { return advPage_.get(); }
    // Set by ExitProgram: closing ends the program instead of hiding the window.
    bool QuitRequested() const { return quitRequested_; }
    // Chooses a colour; nothing when cancelled.
    std::function<std::optional<QColor>(QColor initial)> ChooseColour;
    // Chooses a profile file to load (save false) or save to; empty when cancelled.
    std::function<QString(bool save)> ChooseProfileFile;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ConnectLink();
    bool BuildPages();
    std::unique_ptr<Skin> BuildSkin(SkinView*& view, const std::string& file, QPoint origin,
                                    SkinEventHandler handler);
    void BuildButtonPage();
    MacroWindow& Macros();
    void HandlePageControl(int page, SkinControl& button);
    void ApplyCaptions();
    void RefreshBatteryDisplay();
    void UpdateBatteryNotices();
    void HandleFrameControl(SkinControl& button);
    void ReleaseAllSkins();
    void CloseModalWindows();
    void SetUiEnabled(bool enabled);
    // Only the frame and the page in view hold pictures, and only while the window is shown.
    void LoadShownPictures();
    void PrepareToShow();
    void ReleasePictures();
    std::filesystem::path SkinDir() const { return paths_.DataDir / "skins"; }

    bool quitRequested_ = false;
    bool showOnNextArrival_ = true;
    bool outlineApplied_ = false;
    Session& session_;
    const AppPaths& paths_;
    AppSettings& settings_;
    ProfileBank& bank_;
    ProfileStore& store_;
    DeviceLink& link_;
    std::unique_ptr<ProfileCommands> commands_;
    std::unique_ptr<WindowFrame> frame_;
    SkinView* frameView_ = nullptr;
    std::array<SkinView*, kPageCount> pageViews_{};
    std::unique_ptr<Skin> mainSkin_;
    std::array<std::unique_ptr<Skin>, kPageCount> pageSkins_;
    int currentPage_ = kButtonPage;
    TrayIcon* tray_ = nullptr;
    BatteryNotices* batteryNotices_ = nullptr;
    LanguageMenu languageMenu_;
    SkinMessageBox* messageBox_ = nullptr;
    MacroWindow* macroWindow_ = nullptr;
    std::unique_ptr<CpiPage> cpiPage_;
    std::unique_ptr<ButtonPage> buttonPage_;
    std::unique_ptr<AdvPage> advPage_;
};

}  // namespace vantrel
