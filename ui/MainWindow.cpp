/*
 * Ties the session to what the user sees: signals of the link and the session refresh the pages,
 * frame and tray, and clicks on skin controls go to the profile controls, a page or the frame.
 * Start must succeed before the window is used, since the pages, frame, tray and notices do not
 * exist until then; EnableDeviceEvents then looks for the receiver. Closing only hides the window
 * unless the program is quitting. Hiding gives its pictures back a moment later, and showing loads
 * them again.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "core/i18n/ShellText.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/ModalWindows.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr const char* kTitle = "Vantrel";
// How long pictures loaded for a window about to be shown are kept if it is not shown after all.
constexpr int kUnshownReleaseMs = 2000;

}  // namespace

MainWindow::MainWindow(Session& session, MainWindowOptions options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      showOnNextArrival_(options.ShowOnFirstArrival),
      session_(session),
      paths_(session.Paths()),
      settings_(session.Settings()),
      bank_(session.Bank()),
      store_(session.Store()),
      link_(session.Link()),
      platformDialogs_(*this, paths_.ConfigDir()) {
    setWindowTitle(kTitle);
    // Closing must leave the object alive, as the same window is shown again later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ConnectLink();
    connect(&session_, &Session::ProfileSelected, this, [this](int index) {
        skins_.CheckEverywhere(ProfileRadios().at(index));
        RefreshPages();
    });
    // Made before the profile controls, whose constructor is handed *messageBox_.
    messageBox_ = new SkinMessageBox(this);
    profileControls_ = std::make_unique<ProfileControls>(session_, *messageBox_, SkinDir(),
                                                         static_cast<ProfileControlsHost&>(*this));
    connect(&languageMenu_, &LanguageMenu::LanguageChosen, this, &MainWindow::SetLanguage);
}

MainWindow::~MainWindow() {
    // Set here as well as in closeEvent, for a window destroyed without ExitProgram.
    session_.Context().Terminating = true;
    skins_.Clear();
}

void MainWindow::ConnectLink() {
    connect(&link_, &DeviceLink::ReceiverArrived, this, [this] {
        UpdateConnectionIndicators();
        // The first arrival shows the window; later ones only refresh it.
        ShowMainWindow(showOnNextArrival_ ? ShowRequest::ReloadAndShow : ShowRequest::Reload);
        showOnNextArrival_ = false;
    });
    connect(&link_, &DeviceLink::ReceiverSettling, this, [this] {
        if (showOnNextArrival_) {
            // Queued, so it runs inside the settle wait rather than before it.
            QTimer::singleShot(0, this, &MainWindow::PrepareToShow);
        }
    });
    connect(&link_, &DeviceLink::ReceiverLost, this, [this] {
        UpdateConnectionIndicators();
        // The window is hidden by now; close() is for closeEvent, which also shuts open modal
        // windows.
        close();
    });
    connect(&link_, &DeviceLink::BatteryChanged, this, [this] {
        RefreshBatteryDisplay();
        UpdateBatteryNotices();
    });
    connect(&link_, &DeviceLink::ReceiverDenied, this,
            [this](const QString& path, const QString& reason) {
                // Told once the device change that found it is through, not from inside it.
                QTimer::singleShot(0, this, [this, path, reason] {
                    messageBox_->Ask(
                        SkinDir(), kNoticeSkin,
                        QString::fromUtf8(GetShellText(ShellText::ReceiverDeniedBody))
                            .arg(path, reason),
                        QString::fromUtf8(GetShellText(ShellText::ReceiverDeniedTitle)), {});
                });
            });
    connect(&link_, &DeviceLink::BusyChanged, this, [this](bool busy) { SetUiEnabled(!busy); });
    connect(&link_, &DeviceLink::ActiveCpiLevelChanged, this, [this](int level) {
        ShowDeviceLevel();
        if (levelNotice_ != nullptr && settings_.CpiLevelNotice) {
            levelNotice_->ShowLevel(bank_.Device(), level);
        }
    });
    // A level another program set (a shortcut through the bus) is shown in the window; the
    // notice is for a level chosen on the mouse, which nothing else announces.
    connect(&session_, &Session::CpiLevelSet, this, &MainWindow::ShowDeviceLevel);
}

void MainWindow::ShowDeviceLevel() {
    // Only if the profile on screen is the one the mouse uses; otherwise the pages show a profile
    // the change does not concern.
    if (cpiPage_ && bank_.Index.Current == bank_.Index.Device) {
        cpiPage_->ShowCpiLevels();
        ShowColoursOnAllPages();
    }
}

// The order matters: the profiles are loaded before the pages are built on the bank, and the tray
// and the frame must exist before ApplyCaptions, which uses tray_ and frame_ without a null test.
bool MainWindow::Start() {
    store_.LoadProfiles(kAllProfiles);
    if (!BuildPages()) {
        return false;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Screen centre less half the window: an available area of 1920x1040 at the origin has its
        // centre at (959, 519), a window of 800x600 at (399, 299), so the top left corner goes to
        // (560, 220).
        move(screen->availableGeometry().center() - rect().center());
    }
    tray_ = new TrayIcon(paths_.DataDir, kTitle, this);
    connect(tray_, &TrayIcon::ShowRequested, this, [this] { ShowMainWindow(ShowRequest::Show); });
    connect(tray_, &TrayIcon::ExitRequested, this, &MainWindow::ExitProgram);
    tray_->ShowLater(link_.IsReceiverConnected());
    batteryNotices_ = new BatteryNotices(*tray_, settings_, {}, this);
    tray_->UseOptions(settings_, session_.Files());
    levelNotice_ = new LevelNotice({}, this);
    ApplyCaptions();
    UpdateConnectionIndicators();
    return true;
}

void MainWindow::EnableDeviceEvents() {
    static_cast<void>(session_.LookForReceiver());
}

bool MainWindow::BuildPages() {
    if (!skins_.Build(*this, SkinDir(), static_cast<SkinOwner&>(*this))) {
        return false;
    }
    auto buttons =
        std::make_unique<ButtonPage>(*skins_.Page(kButtonPage), *skins_.PageView(kButtonPage),
                                     bank_, settings_, static_cast<PageHost&>(*this));
    buttons->SetUp(SkinDir() / control::kMouseImage);
    auto adv = std::make_unique<AdvPage>(*skins_.Page(kAdvPage), bank_);
    adv->SetUp();
    auto cpi = std::make_unique<CpiPage>(*skins_.Page(kCpiPage), bank_, settings_,
                                         static_cast<PageHost&>(*this));
    cpi->SetUp();
    // Taken before the moves below empty the unique_ptrs; pages_ then owns the objects.
    buttonPage_ = buttons.get();
    advPage_ = adv.get();
    cpiPage_ = cpi.get();
    // A page's place in this array is its page number: HandlePageControl indexes it with what
    // skins_.PageOf returns.
    pages_ = {std::make_unique<HomePage>(), std::move(buttons), std::move(adv), std::move(cpi)};
    frame_ = std::make_unique<WindowFrame>(*skins_.Frame(), settings_);
    frame_->SetUp();
    skins_.RedrawAll();
    // Comes after frame_ is set, as ShowPage does nothing without it.
    ShowPage(kButtonPage);
    return true;
}

MacroWindow& MainWindow::Macros() {
    // Its text fields bring in the font machinery, which a program in the tray does without.
    if (macroWindow_ == nullptr) {
        macroWindow_ =
            new MacroWindow(this, SkinDir(), paths_.ConfigDir() / "macro.zef", messageBox_);
    }
    return *macroWindow_;
}

void MainWindow::HandleControlEvent(Skin& skin, SkinControl& button) {
    // A negative number means the skin is the frame and not a page.
    const int page = skins_.PageOf(skin);
    page < 0 ? HandleFrameControl(button) : HandlePageControl(page, button);
}

void MainWindow::HandlePageControl(int page, SkinControl& button) {
    // Profile controls are tried first, and the page is asked only about a control they did not
    // handle.
    if (!HandleProfileControl(button) &&
        pages_[page]->HandleControl(button) == ControlOutcome::ColoursChanged) {
        ShowColoursOnAllPages();
    }
}

void MainWindow::ShowColoursOnAllPages() {
    for (auto& page : pages_) {
        page->ShowColours();
    }
}

void MainWindow::ApplyCaptions() {
    tray_->ApplyCaptions();
    UpdateBatteryNotices();
    languageMenu_.ApplyCaptions();
    frame_->ApplyCaptions();
    for (auto& page : pages_) {
        page->ApplyCaptions();
    }
}

void MainWindow::SetLanguage(int language) {
    // Choosing the current language again saves nothing and sends no signal.
    if (language == settings_.Language) {
        return;
    }
    settings_.Language = language;
    // The new string list has to be in place before ApplyCaptions sets the texts.
    SelectLanguageList(language, QLocale::system().name().toStdString());
    ApplyCaptions();
    SaveLanguage(session_.Files(), settings_);
    emit LanguageChanged();
}

void MainWindow::UpdateConnectionIndicators() {
    const bool connected = link_.IsReceiverConnected();
    // The link is connected in the constructor, so a signal can lead here before Start has made
    // the tray.
    if (tray_ != nullptr) {
        tray_->SetConnected(connected);
    }
    UpdateBatteryNotices();
    if (!connected) {
        hide();
    }
}

void MainWindow::UpdateBatteryNotices() {
    if (batteryNotices_ != nullptr) {
        batteryNotices_->Update(link_.Battery(), link_.IsReceiverConnected());
    }
}

void MainWindow::ShowClickRule() {
    static_cast<void>(
        messageBox_->Ask(SkinDir(), kNoticeSkin, Ui(UiString::ClickRule), QString(), QString()));
    ReleaseMouseState();
}

QDialog::DialogCode MainWindow::RunSlotEditor(SlotEditor editor, ButtonSlot& slot) {
    const auto result = Macros().EditButtonSlot(EditorSkin(editor), editor, slot);
    ReleaseMouseState();
    return result;
}

// Show on a visible window only raises it; on a hidden one it reloads first. Reload refreshes the
// pages and leaves the visibility as it is. Without a receiver nothing but the mouse state
// changes, so the tray cannot bring the window up.
void MainWindow::ShowMainWindow(ShowRequest request) {
    const bool show = request != ShowRequest::Reload;
    ReleaseMouseState();
    if (link_.IsReceiverConnected()) {
        if (request != ShowRequest::Show || !isVisible()) {
            try {
                store_.LoadProfiles(kAllProfiles);
            } catch (const SettingsError&) {
                // The last reported level is unreadable: the profiles as stored are shown.
            }
            RefreshPages();
            store_.SelectProfile(bank_.Index.Current);
            // A reload leads back to the Button page. If the window is still hidden, showEvent
            // loads the page's pictures once it appears.
            ShowPage(kButtonPage);
            if (show) {
                setVisible(true);
            }
        }
        if (show) {
            showNormal();
            RaiseWithModalWindows(*this);
        }
    }
    ReleaseMouseState();
}

void MainWindow::ShowPage(int index) {
    if (!frame_ || index < 0 || index >= kPageCount || skins_.Page(index) == nullptr) {
        return;
    }
    currentPage_ = index;
    frame_->ShowPageTab(index);
    skins_.ShowPage(index, isVisible());
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    skins_.LoadShownPictures(currentPage_);
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Once the hide is through: a window that is only being re-shown keeps what it has.
    QTimer::singleShot(0, this, &MainWindow::ReleasePicturesUnlessShown);
}

void MainWindow::ReleasePicturesUnlessShown() {
    // The timers of hideEvent and PrepareToShow both end here; a window shown in the meantime
    // keeps its pictures.
    if (isVisible()) {
        return;
    }
    // The window system's copy of the window (its shared-memory backing store) goes too; showing
    // makes a new one. Not while a window that names this one as its parent is up.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const bool parentOfNone = std::none_of(windows.begin(), windows.end(), [this](QWindow* w) {
        return w->isVisible() && w->transientParent() == windowHandle();
    });
    // The attribute is set while a native window exists; a second call after destroy() finds it
    // cleared and only releases the pictures.
    if (parentOfNone && testAttribute(Qt::WA_WState_Created)) {
        destroy();
    }
    skins_.ReleasePictures();
}

void MainWindow::PrepareToShow() {
    skins_.LoadShownPictures(currentPage_);
    // A receiver that leaves while settling never shows the window.
    QTimer::singleShot(kUnshownReleaseMs, this, &MainWindow::ReleasePicturesUnlessShown);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape does the same as the frame's exit control.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::RefreshBatteryDisplay() {
    if (frame_) {
        const BatteryMonitor& battery = link_.Battery();
        // The low level comes from the current profile, so RefreshPages ends with this call to
        // bring the display in line with it.
        frame_->ShowBattery(battery.Reading(), battery.PictureIndex(),
                            bank_.Current().BatteryLowLevel(), SkinDir());
    }
}

void MainWindow::RefreshPages() {
    for (auto& page : pages_) {
        page->Refresh();
    }
    RefreshBatteryDisplay();
}

bool MainWindow::HandleProfileControl(SkinControl& button) {
    return profileControls_->Handle(button.Name);
}

void MainWindow::HandleFrameControl(SkinControl& button) {
    if (HandleProfileControl(button)) {
        return;
    }
    const std::string& name = button.Name;
    // kNoPage means the name is no tab, and the checks go on with the other frame controls.
    if (const int page = WindowFrame::PageOfTab(name); page != kNoPage) {
        ShowPage(page);
    } else if (name == control::kMinimise) {
        showMinimized();
    } else if (name == control::kExit) {
        close();
    } else if (frame_->OpenLink(name)) {
        return;
    } else if (name == control::kLanguage && skins_.FrameView() != nullptr) {
        ShowMenuUnder(&languageMenu_, *skins_.Frame(), *skins_.FrameView(), control::kLanguage);
        ReleaseMouseState();
    }
}

void MainWindow::SetUiEnabled(bool enabled) {
    setEnabled(enabled);
    if (tray_ != nullptr) {
        tray_->SetEnabled(enabled);
    }
    // Override cursors stack in Qt: disabling pushes one and enabling pops one, so the two calls
    // must come in pairs or the wait cursor stays.
    if (enabled) {
        QApplication::restoreOverrideCursor();
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void MainWindow::ExitProgram() {
    // Set first, since closeEvent reads it to tell quitting from hiding.
    quitRequested_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    CloseModalWindows();
    if (!quitRequested_) {
        // The frame's exit control, Escape and a lost receiver take this path; ignore() refuses
        // the close, so the program lives on in the tray.
        hide();
        event->ignore();
        return;
    }
    event->accept();
    // Sent before Terminating is set and quit is called, so that directly connected listeners can
    // still reach the mouse.
    emit Exiting();
    session_.Context().Terminating = true;
    QApplication::quit();
}

}  // namespace vantrel
