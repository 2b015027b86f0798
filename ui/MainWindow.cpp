#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include "core/common/FreedMemory.h"
#include "core/i18n/ShellText.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/PlatformDialogs.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"

#include "ui/ControlNames.h"

namespace vantrel {

Q_LOGGING_CATEGORY(lcMainWindow, "vantrel.ui.mainwindow", QtWarningMsg)

namespace {

constexpr const char* kTitle = "Vantrel";
constexpr const char* kFrameSkin = "skin_config.ini";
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
      link_(session.Link()) {
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose, false);
    ConnectLink();
    connect(&session_, &Session::ProfileSelected, this, [this](int index) {
        const std::string radio = control::ProfileRadio(index + 1);
        mainSkin_->SetChecked(radio, true);
        for (auto& page : pageSkins_) {
            page->SetChecked(radio, true);
        }
        RefreshPages();
    });
    ChooseColour = [this](QColor initial) { return ChooseColourOver(*this, initial); };
    ChooseProfileFile = [this](bool save) {
        return ChooseProfileFileOver(*this, paths_.ConfigDir(), save);
    };
    messageBox_ = new SkinMessageBox(this);
    commands_ = std::make_unique<ProfileCommands>(session_, *messageBox_, SkinDir());
    commands_->ChooseFile = [this](bool save) { return ChooseProfileFile(save); };
    commands_->RefreshPages = [this] { RefreshPages(); };
    commands_->ReleaseSkins = [this] { ReleaseAllSkins(); };
    commands_->CloseWindow = [this] { close(); };
    connect(&languageMenu_, &LanguageMenu::LanguageChosen, this, &MainWindow::SetLanguage);
}

MainWindow::~MainWindow() {
    session_.Context().Terminating = true;
    mainSkin_.reset();
    for (auto& page : pageSkins_) {
        page.reset();
    }
}

void MainWindow::ConnectLink() {
    connect(&link_, &DeviceLink::ReceiverArrived, this, [this] {
        UpdateConnectionIndicators();
        // The first arrival shows the window; later ones only refresh it.
        ShowMainWindow(showOnNextArrival_, true);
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
        close();
    });
    connect(&link_, &DeviceLink::BatteryChanged, this, [this] {
        RefreshBatteryDisplay();
        UpdateBatteryNotices();
    });
    connect(&link_, &DeviceLink::ReceiverDenied, this, [this](const QString& path) {
        // Told once the device change that found it is through, not from inside it.
        QTimer::singleShot(0, this, [this, path] {
            messageBox_->Ask(
                SkinDir(), kNoticeSkin,
                QString::fromUtf8(GetShellText(ShellText::ReceiverDeniedBody)).arg(path),
                QString::fromUtf8(GetShellText(ShellText::ReceiverDeniedTitle)), {});
        });
    });
    connect(&link_, &DeviceLink::BusyChanged, this, [this](bool busy) { SetUiEnabled(!busy); });
    connect(&link_, &DeviceLink::ActiveCpiLevelChanged, this, [this] {
        if (cpiPage_ && bank_.Index.Current == bank_.Index.Device) {
            cpiPage_->ShowCpiLevels();
        }
    });
}

bool MainWindow::Start() {
    store_.LoadProfiles(kAllProfiles);
    if (!BuildPages()) {
        return false;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    tray_ = new TrayIcon(paths_.DataDir, kTitle, this);
    connect(tray_, &TrayIcon::ShowRequested, this, [this] { ShowMainWindow(true, false); });
    connect(tray_, &TrayIcon::ExitRequested, this, &MainWindow::ExitProgram);
    tray_->ShowLater(link_.IsReceiverConnected());
    batteryNotices_ = new BatteryNotices(*tray_, settings_, QDBusConnection::sessionBus(), this);
    ApplyCaptions();
    UpdateConnectionIndicators();
    return true;
}

void MainWindow::EnableDeviceEvents() {
    static_cast<void>(session_.LookForReceiver());
}

std::unique_ptr<Skin> MainWindow::BuildSkin(SkinView*& view, const std::string& file, QPoint origin,
                                            SkinEventHandler handler) {
    view = new SkinView(this);
    view->move(origin);
    auto skin =
        std::make_unique<Skin>(SkinDir(), file, view, std::move(handler), SkinPictures::Deferred);
    view->SetSkin(skin.get());
    view->show();
    return skin;
}

bool MainWindow::BuildPages() {
    mainSkin_ = BuildSkin(frameView_, kFrameSkin, QPoint(0, 0),
                          [this](Skin&, SkinControl& b) { HandleFrameControl(b); });
    if (mainSkin_->SurfaceSize().isEmpty()) {
        return false;
    }
    setFixedSize(mainSkin_->SurfaceSize());
    SkinControl* position = mainSkin_->FindButton(control::kPagePosition);
    if (position == nullptr) {
        return false;
    }
    const QPoint origin(position->MainArea.Rect.Left, position->MainArea.Rect.Top);
    for (int page = 0; page < kPageCount; ++page) {
        pageSkins_[page] =
            BuildSkin(pageViews_[page], kPages[page].SkinFile, origin,
                      [this, page](Skin&, SkinControl& b) { HandlePageControl(page, b); });
        if (pageSkins_[page]->SurfaceSize().isEmpty()) {
            return false;
        }
    }
    position->Shown = false;
    BuildButtonPage();
    advPage_ = std::make_unique<AdvPage>(*pageSkins_[kAdvPage], bank_);
    advPage_->SetUp();
    cpiPage_ = std::make_unique<CpiPage>(*pageSkins_[kDpiPage], pageSkins_[kButtonPage].get(),
                                         bank_, settings_);
    cpiPage_->ChooseColour = [this](QColor initial) { return ChooseColour(initial); };
    cpiPage_->ReleaseSkins = [this] { ReleaseAllSkins(); };
    cpiPage_->SetUp();
    frame_ = std::make_unique<WindowFrame>(*mainSkin_, settings_);
    frame_->SetUp();
    mainSkin_->RedrawAll();
    for (auto& page : pageSkins_) {
        page->RedrawAll();
    }
    ShowPage(kButtonPage);
    return true;
}

void MainWindow::BuildButtonPage() {
    buttonPage_ =
        std::make_unique<ButtonPage>(*pageSkins_[kButtonPage], *pageViews_[kButtonPage], bank_);
    buttonPage_->SetUp(SkinDir() / control::kMouseImage);
    buttonPage_->ReleaseSkins = [this] { ReleaseAllSkins(); };
    buttonPage_->UseWindows([this]() -> MacroWindow& { return Macros(); }, *messageBox_, SkinDir());
}

MacroWindow& MainWindow::Macros() {
    // Its text fields bring in the font machinery, which a program in the tray does without.
    if (macroWindow_ == nullptr) {
        macroWindow_ =
            new MacroWindow(this, SkinDir(), paths_.ConfigDir() / "macro.zef", messageBox_);
    }
    return *macroWindow_;
}

void MainWindow::HandlePageControl(int page, SkinControl& button) {
    if (DispatchCommand(button)) {
        return;
    }
    if (page == kDpiPage) {
        cpiPage_->HandleControl(button);
    } else if (page == kAdvPage) {
        advPage_->HandleControl(button);
    } else if (page == kButtonPage && button.Name == control::kLightColour) {
        cpiPage_->EditColour(-1);
    } else if (page == kButtonPage) {
        buttonPage_->HandleControl(button);
    }
}

void MainWindow::ApplyCaptions() {
    tray_->ApplyCaptions();
    UpdateBatteryNotices();
    languageMenu_.ApplyCaptions();
    frame_->ApplyCaptions();
    buttonPage_->ApplyCaptions();
    advPage_->ApplyCaptions();
    cpiPage_->ApplyCaptions();
}

void MainWindow::SetLanguage(int language) {
    if (language == settings_.Language) {
        return;
    }
    settings_.Language = language;
    SelectLanguageList(language, QLocale::system().name().toStdString());
    ApplyCaptions();
    SaveLanguage(session_.Files(), settings_);
}

void MainWindow::UpdateConnectionIndicators() {
    const bool connected = link_.IsReceiverConnected();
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

void MainWindow::ReleaseAllSkins() {
    if (mainSkin_) {
        mainSkin_->ReleaseMouse();
    }
    for (auto& page : pageSkins_) {
        if (page) {
            page->ReleaseMouse();
        }
    }
}

void MainWindow::ShowMainWindow(bool show, bool force) {
    ReleaseAllSkins();
    if (link_.IsReceiverConnected()) {
        if (force || !isVisible()) {
            try {
                store_.LoadProfiles(kAllProfiles);
            } catch (const SettingsError&) {
                // The last reported level is unreadable: the profiles as stored are shown.
            }
            RefreshPages();
            store_.SelectProfile(bank_.Index.Current);
            ShowPage(kButtonPage);
            if (show) {
                setVisible(true);
            }
        }
        if (show) {
            showNormal();
            raise();
            // A window waiting for an answer keeps the front and the focus.
            QWidget* front = QApplication::activeModalWidget();
            if (front != nullptr) {
                front->raise();
            }
            (front != nullptr ? front : this)->activateWindow();
        }
    }
    ReleaseAllSkins();
}

void MainWindow::ShowPage(int index) {
    if (!frame_ || index < 0 || index >= kPageCount || !pageSkins_[index]) {
        return;
    }
    currentPage_ = index;
    frame_->ShowPageTab(index);
    if (isVisible()) {
        pageSkins_[index]->LoadPictures();
    }
    pageSkins_[index]->BringToFront();
    // Pages behind the shown one take no focus and are not read out.
    for (int page = 0; page < kPageCount; ++page) {
        if (pageViews_[page] != nullptr) {
            pageViews_[page]->setVisible(page == index);
        }
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    LoadShownPictures();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Once the hide is through: a window that is only being re-shown keeps what it has.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) {
            ReleasePictures();
        }
    });
}

void MainWindow::LoadShownPictures() {
    if (!mainSkin_) {
        return;
    }
    mainSkin_->LoadPictures();
    if (!outlineApplied_) {
        mainSkin_->ApplyRegion(kSkinWhite);
        outlineApplied_ = true;
    }
    if (pageSkins_[currentPage_]) {
        pageSkins_[currentPage_]->LoadPictures();
    }
}

void MainWindow::PrepareToShow() {
    LoadShownPictures();
    // A receiver that leaves while settling never shows the window.
    QTimer::singleShot(kUnshownReleaseMs, this, [this] {
        if (!isVisible()) {
            ReleasePictures();
        }
    });
}

void MainWindow::ReleasePictures() {
    if (mainSkin_) {
        mainSkin_->ReleasePictures();
    }
    for (auto& page : pageSkins_) {
        if (page) {
            page->ReleasePictures();
        }
    }
    ReturnFreedMemory();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::RefreshBatteryDisplay() {
    if (frame_) {
        const BatteryMonitor& battery = link_.Battery();
        frame_->ShowBattery(battery.Reading(), battery.PictureIndex(),
                            bank_.Current().BatteryLowLevel(), SkinDir());
    }
}

void MainWindow::RefreshPages() {
    cpiPage_->ShowCpiSteps();
    advPage_->ShowReportRate();
    cpiPage_->ShowCpiLevels();
    RefreshBatteryDisplay();
    advPage_->ShowPointerSettings();
    cpiPage_->ShowLighting();
    buttonPage_->RefreshButtonCaptions();
}

bool MainWindow::DispatchCommand(SkinControl& button) {
    return commands_->Handle(button.Name);
}

void MainWindow::HandleFrameControl(SkinControl& button) {
    if (DispatchCommand(button)) {
        return;
    }
    const std::string& name = button.Name;
    if (const int page = WindowFrame::PageOfTab(name); page >= 0) {
        ShowPage(page);
    } else if (name == control::kMinimise) {
        showMinimized();
    } else if (name == control::kExit) {
        close();
    } else if (frame_->OpenLink(name)) {
        return;
    } else if (name == control::kLanguage && frameView_ != nullptr) {
        ShowMenuUnder(&languageMenu_, *mainSkin_, *frameView_, control::kLanguage);
        ReleaseAllSkins();
    }
}

void MainWindow::SetUiEnabled(bool enabled) {
    setEnabled(enabled);
    if (tray_ != nullptr) {
        tray_->SetEnabled(enabled);
    }
    if (enabled) {
        QApplication::restoreOverrideCursor();
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void MainWindow::ExitProgram() {
    quitRequested_ = true;
    close();
}

void MainWindow::CloseModalWindows() {
    // Top first. Closing answers each as its Cancel; their loops return once this close is
    // through, and an Exit then ends the program from the outermost loop.
    QWidget* closed = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == closed) {
            qCWarning(lcMainWindow) << "a modal window refused to close:" << modal->windowTitle();
            break;
        }
        closed = modal;
        qCDebug(lcMainWindow) << "closing the modal window" << modal->windowTitle();
        modal->close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    CloseModalWindows();
    if (!quitRequested_) {
        hide();
        event->ignore();
        return;
    }
    event->accept();
    session_.Context().Terminating = true;
    QApplication::quit();
}

}  // namespace vantrel
