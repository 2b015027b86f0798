#pragma once

// The main window: a borderless skinned frame with four pages, living in the tray. It owns the
// settings, the profiles, the link to the mouse and every skin of the run.

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "core/profile/ProfileStore.h"
#include "core/settings/AppPaths.h"
#include "desktop/PointerSettings.h"
#include "device/DeviceLink.h"
#include "device/emulated/EmulatedBackend.h"
#include "device/emulated/SimulatorControl.h"
#include "skin/widgets/SkinView.h"
#include "ui/ProfileApplier.h"
#include "ui/dialogs/EditWindow.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroWindow.h"
#include "ui/pages/AdvPage.h"
#include "ui/pages/ButtonPage.h"
#include "ui/pages/CpiPage.h"

namespace vantrel {

struct MainWindowOptions {
    bool Simulate = false;
    QString SimulatorSocket;  // empty: no control socket
    bool ShowOnFirstArrival = true;
};

enum PageIndex { kHomePage = 0, kButtonPage = 1, kAdvPage = 2, kDpiPage = 3, kPageCount = 4 };

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // indexes: the profile on the mouse as the settings name it; the window opens on it.
    MainWindow(AppPaths paths, AppSettings settings, MainWindowOptions options,
               ProfileIndexes indexes = {});
    ~MainWindow() override;

    // Loads the profiles, builds the skins and captions. False when the skins are missing.
    bool Start();
    // Start-up is complete: device events are taken and the receiver is looked for once.
    void EnableDeviceEvents();

    void ShowMainWindow(bool show, bool force);
    void UpdateConnectionIndicators();
    void SetTrayIcon(bool connected);
    void ShowPage(int index);
    void RefreshPages();
    void SetLanguage(int language);
    bool DispatchCommand(Skin& skin, SkinControl& button);
    // Closes for good (tray Exit, a second start with Destroy).
    void ExitProgram();

    // What tests and the control socket reach.
    Skin* MainSkin() const { return mainSkin_.get(); }
    Skin* PageSkin(int index) const { return pageSkins_.at(index).get(); }
    int CurrentPage() const { return currentPage_; }
    ProfileBank& Bank() { return bank_; }
    AppSettings& Settings() { return settings_; }
    DeviceLink& Link() { return *link_; }
    EmulatedBackend* Emulated() const { return emulated_; }
    SkinMessageBox& Hint() { return *hint_; }
    QSystemTrayIcon* Tray() const { return tray_; }
    QAction* ConfigAction() const { return configAction_; }
    QMenu& LanguageMenu() { return languageMenu_; }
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

private:
    bool BuildPages();
    std::unique_ptr<Skin> BuildSkin(SkinView*& view, const std::string& file, QPoint origin,
                                    SkinEventHandler handler);
    void CommonSetUp(Skin& skin);
    void FrameSetUp();
    void ApplyCaptions();
    void ApplyCommonCaptions(Skin& skin);
    void ApplyAccessibleNames();
    void ApplyCpiColourCaptions();
    void RefreshBatteryDisplay();
    void RefreshButtonCaptions();
    void OnMainSkinEvent(Skin& skin, SkinControl& button);
    void Apply();
    void LoadProfileFile();
    void SaveProfileFile();
    void ConfirmReset(bool all);
    void ReleaseAllSkins();
    // After a platform dialog (file, colour) closes: the main window is the active one again.
    void ReturnFromDialog();
    void SetUiEnabled(bool enabled);
    void BuildTray();
    void CreateTrayIcon();
    void BuildLanguageMenu();
    std::filesystem::path SkinDir() const { return paths_.DataDir / "skins"; }

    bool quitRequested_ = false;
    AppPaths paths_;
    SettingsFiles files_;
    AppSettings settings_;
    MainWindowOptions options_;
    ProfileBank bank_;
    ProfileStore store_;
    std::unique_ptr<HidBackend> backend_;
    EmulatedBackend* emulated_ = nullptr;
    std::unique_ptr<SimulatorControl> control_;
    DeviceContext context_;
    std::unique_ptr<DeviceLink> link_;
    SkinView* frameView_ = nullptr;
    std::array<SkinView*, kPageCount> pageViews_{};
    std::unique_ptr<Skin> mainSkin_;
    std::array<std::unique_ptr<Skin>, kPageCount> pageSkins_;
    int currentPage_ = kButtonPage;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu trayMenu_;
    QAction* configAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu languageMenu_;
    QIcon iconNormal_;
    QIcon iconUnplug_;
    SkinMessageBox* hint_ = nullptr;
    MacroWindow* setup_ = nullptr;
    EditWindow* edit_ = nullptr;
    std::unique_ptr<CpiPage> cpiPage_;
    std::unique_ptr<ButtonPage> buttonPage_;
    std::unique_ptr<AdvPage> advPage_;
    std::unique_ptr<PointerSettingsBackend> pointerSettings_;
    std::unique_ptr<ProfileApplier> applier_;
    bool showOnNextArrival_ = true;
};

}  // namespace vantrel
