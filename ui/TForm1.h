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

#include "core/settings/AppPaths.h"
#include "ui/pages/ButtonPage.h"
#include "device/DeviceLink.h"
#include "device/emulated/EmulatedBackend.h"
#include "device/emulated/SimulatorControl.h"
#include "ui/dialogs/TFormEdit.h"
#include "ui/dialogs/TFormHint.h"
#include "ui/macro/TFormSetup.h"
#include "ui/pages/AdvPage.h"
#include "ui/pages/CpiPage.h"
#include "desktop/PointerSettings.h"
#include "core/profile/ProfileStore.h"
#include "skin/widgets/SkinView.h"

namespace vantrel {

struct MainWindowOptions {
    bool Simulate = false;
    QString SimulatorSocket;  // empty: no control socket
    bool ShowOnFirstArrival = true;
};

enum PageIndex { kHomePage = 0, kButtonPage = 1, kAdvPage = 2, kDpiPage = 3, kPageCount = 4 };

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // indexes: the profile on the mouse as the settings name it; the window opens on it.
    TForm1(AppPaths paths, AppSettings settings, MainWindowOptions options,
           ProfileIndexes indexes = {});
    ~TForm1() override;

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
    bool DispatchCommand(TSkin& skin, TSkinButton& button);
    // Closes for good (tray Exit, a second start with Destroy).
    void ExitProgram();

    // What tests and the control socket reach.
    TSkin* MainSkin() const { return mainSkin_.get(); }
    TSkin* PageSkin(int index) const { return pageSkins_.at(index).get(); }
    int CurrentPage() const { return currentPage_; }
    ProfileBank& Bank() { return bank_; }
    AppSettings& Settings() { return settings_; }
    DeviceLink& Link() { return *link_; }
    EmulatedBackend* Emulated() const { return emulated_; }
    TFormHint& Hint() { return *hint_; }
    QSystemTrayIcon* Tray() const { return tray_; }
    QAction* ConfigAction() const { return configAction_; }
    QMenu& LanguageMenu() { return languageMenu_; }
    const AppPaths& Paths() const { return paths_; }
    CpiPage* Cpi() const { return cpiPage_.get(); }
    ButtonPage* Buttons() const { return buttonPage_.get(); }
    AdvPage* Adv() const { return advPage_.get(); }
    int Tag = 0;
    // Chooses a colour; nothing when cancelled.
    std::function<std::optional<QColor>(QColor initial)> ChooseColour;
    // Chooses a profile file to load (save false) or save to; empty when cancelled.
    std::function<QString(bool save)> ChooseProfileFile;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool BuildPages();
    std::unique_ptr<TSkin> BuildSkin(SkinView*& view, const std::string& file, QPoint origin,
                                     TSkinEvent handler);
    void CommonSetUp(TSkin& skin);
    void FrameSetUp();
    void ApplyCaptions();
    void ApplyCommonCaptions(TSkin& skin);
    void ApplyAccessibleNames();
    void ApplyCpiColourCaptions();
    void RefreshBatteryDisplay();
    void RefreshButtonCaptions();
    void OnMainSkinEvent(TSkin& skin, TSkinButton& button);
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
    std::unique_ptr<TSkin> mainSkin_;
    std::array<std::unique_ptr<TSkin>, kPageCount> pageSkins_;
    int currentPage_ = kButtonPage;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu trayMenu_;
    QAction* configAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu languageMenu_;
    QIcon iconNormal_;
    QIcon iconUnplug_;
    TFormHint* hint_ = nullptr;
    TFormSetup* setup_ = nullptr;
    TFormEdit* edit_ = nullptr;
    std::unique_ptr<CpiPage> cpiPage_;
    std::unique_ptr<ButtonPage> buttonPage_;
    std::unique_ptr<AdvPage> advPage_;
    std::unique_ptr<PointerSettingsBackend> pointerSettings_;
};

}  // namespace vantrel
