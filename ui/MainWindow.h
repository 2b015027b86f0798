#pragma once

// The main window: a borderless skinned frame hosting four pages, living in the tray. It shows
// the session it is given (settings, profiles, the link to the mouse) and owns the skins.

#include <QColor>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "desktop/LevelNotice.h"
#include "session/Session.h"
#include "skin/widgets/SkinView.h"
#include "ui/BatteryNotices.h"
#include "ui/LanguageMenu.h"
#include "ui/PlatformDialogs.h"
#include "ui/ProfileControls.h"
#include "ui/TrayIcon.h"
#include "ui/WindowFrame.h"
#include "ui/WindowSkins.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroWindow.h"
#include "ui/pages/AdvPage.h"
#include "ui/pages/ButtonPage.h"
#include "ui/pages/CpiPage.h"
#include "ui/pages/PageHost.h"

namespace vantrel {

struct MainWindowOptions {
    bool ShowOnFirstArrival = true;
};

// What ShowMainWindow does: bring the window up (reloading the profiles when it was hidden),
// reload the profiles whether it is shown or not, or both.
enum class ShowRequest { Show, Reload, ReloadAndShow };

class MainWindow : public QWidget,
                   private PageHost,
                   private ProfileControlsHost,
                   private SkinOwner {
    Q_OBJECT

public:
    // Opens on the profile the session holds as current.
    explicit MainWindow(Session& session, MainWindowOptions options = {});
    ~MainWindow() override;

    // Loads the profiles, builds the skins and captions. False when the skins are missing.
    bool Start();
    // Start-up is complete: device events are taken and the receiver is looked for once.
    void EnableDeviceEvents();

    void ShowMainWindow(ShowRequest request);
    void UpdateConnectionIndicators();
    void ShowPage(int index);
    void RefreshPages() override;
    void SetLanguage(int language);
    // Closes for good (tray Exit, a second start with Destroy).
    void ExitProgram();

    // What tests reach.
    Skin* MainSkin() const { return skins_.Frame(); }
    Skin* PageSkin(int index) const { return skins_.Page(index); }
    int CurrentPage() const { return currentPage_; }
    ProfileBank& Bank() { return bank_; }
    AppSettings& Settings() { return settings_; }
    DeviceLink& Link() { return link_; }
    SkinMessageBox& Messages() { return *messageBox_; }
    QSystemTrayIcon* SystemTrayIcon() const { return tray_->Icon(); }
    QAction* ConfigAction() const { return tray_->ConfigAction(); }
    TrayIcon& Tray() const { return *tray_; }
    BatteryNotices& Notices() const { return *batteryNotices_; }
    LanguageMenu& Languages() { return languageMenu_; }
    const AppPaths& Paths() const { return paths_; }
    CpiPage* Cpi() const { return cpiPage_; }
    ButtonPage* Buttons() const { return buttonPage_; }
    AdvPage* Adv() const { return advPage_; }
    // Set by ExitProgram: closing ends the program instead of hiding the window.
    bool QuitRequested() const { return quitRequested_; }
    // The colour and file dialogs; the platform's own until a test puts a fake in place.
    void UseDialogs(WindowDialogs& dialogs) { dialogs_ = &dialogs; }

signals:
    // The program is ending and the mouse still answers: last words to it go now.
    void Exiting();
    // The captions are in another language now.
    void LanguageChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the pages ask of the window.
    std::optional<QColor> ChooseColour(QColor initial) override {
        return dialogs_->ChooseColour(initial);
    }
    void ShowClickRule() override;
    QDialog::DialogCode RunSlotEditor(SlotEditor editor, ButtonSlot& slot) override;
    void ReleaseMouseState() override { skins_.ReleaseMouseState(); }
    // What the profile controls ask of it.
    QString ChooseProfileFile(FileDialogMode mode) override {
        return dialogs_->ChooseProfileFile(mode);
    }
    void CloseWindow() override { close(); }
    // True when the control was a profile control; it has then been handled.
    bool HandleProfileControl(SkinControl& button);

    void ConnectLink();
    // The device profile's level changed, on the mouse or through the session.
    void ShowDeviceLevel();
    bool BuildPages();
    MacroWindow& Macros();
    void HandleControlEvent(Skin& skin, SkinControl& button) override;
    void HandlePageControl(int page, SkinControl& button);
    void ShowColoursOnAllPages();
    void ApplyCaptions();
    void RefreshBatteryDisplay();
    void UpdateBatteryNotices();
    void HandleFrameControl(SkinControl& button);
    void SetUiEnabled(bool enabled);
    void PrepareToShow();
    void ReleasePicturesUnlessShown();
    std::filesystem::path SkinDir() const { return paths_.DataDir / "skins"; }

    bool quitRequested_ = false;
    bool showOnNextArrival_ = true;
    Session& session_;
    const AppPaths& paths_;
    AppSettings& settings_;
    ProfileBank& bank_;
    ProfileStore& store_;
    DeviceLink& link_;
    PlatformDialogs platformDialogs_;
    WindowDialogs* dialogs_ = &platformDialogs_;  // never null
    std::unique_ptr<ProfileControls> profileControls_;
    std::unique_ptr<WindowFrame> frame_;
    WindowSkins skins_;
    int currentPage_ = kButtonPage;
    TrayIcon* tray_ = nullptr;
    BatteryNotices* batteryNotices_ = nullptr;
    LevelNotice* levelNotice_ = nullptr;
    LanguageMenu languageMenu_;
    SkinMessageBox* messageBox_ = nullptr;
    MacroWindow* macroWindow_ = nullptr;
    std::array<std::unique_ptr<Page>, kPageCount> pages_;
    CpiPage* cpiPage_ = nullptr;
    ButtonPage* buttonPage_ = nullptr;
    AdvPage* advPage_ = nullptr;
};

}  // namespace vantrel
