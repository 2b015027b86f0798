#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/Utf16.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/SlotReadBack.h"
#include "core/profile/DefaultProfiles.h"
#include "device/hidraw/HidrawBackend.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/dialogs/AccessibleCaption.h"

#ifndef VANTREL_VERSION
#define VANTREL_VERSION ""
#endif

namespace vantrel {

namespace {

constexpr const char* kTitle = "Vantrel";
constexpr const char* kFrameSkin = "skin_config.ini";
constexpr std::array<const char*, kPageCount> kPageSkins = {
    "skin_home_control.ini", "skin_button_control.ini", "skin_adv_control.ini",
    "skin_dpi_control.ini"};
constexpr std::array<const char*, kPageCount> kPageTabs = {"Home Page", "Button Page", "ADV Page",
                                                           "DPI Page"};
constexpr std::array<int, kPageCount> kPageTabStrings = {113, 114, 115, 79};
constexpr int kCentred = 0, kLeft = -1, kRight = 1;
constexpr int kCaptionSize = 8, kTabSize = 10, kVersionSize = 6;
constexpr int kRadioGroup = 0;
constexpr int kTabGroup = 1;
constexpr int kProfileString = 80, kOkString = 85, kCancelString = 86, kApplyString = 87;
constexpr int kSaveString = 81, kLoadString = 82, kResetString = 83, kResetAllString = 84;
constexpr int kVersionString = 117, kConfigString = 5, kExitString = 6;
constexpr int kProfileColourString = 94, kCpiColourString = 95, kCpiString = 93;
constexpr int kCpiColourModes = 5;
constexpr int kMacroEditString = 116;
constexpr int kClickRuleString = 99;
constexpr int kResetTitle = 100, kResetMessage = 101, kResetAllTitle = 102, kResetAllMessage = 103;
constexpr int kResetAdvice = 104;
constexpr int kBrightnessString = 96, kBreathingString = 97, kCpiIndicatorString = 98;
constexpr const char* kMessageSkin = "skin_message.ini";
constexpr uint8_t kEmulatedBatteryReading = 240;
constexpr const char* kProfileFilter = "Gaming Mouse Profile (*.pro)";
constexpr const char* kProfileSuffix = ".pro";

// The program's mark drawn in code: a "V" on a dark disc, readable at tray sizes.
QIcon BuiltInTrayIcon() {
    constexpr int kSize = 64;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x20, 0x24));
    painter.drawEllipse(pixmap.rect());
    painter.setPen(
        QPen(QColor(0x3C, 0x8C, 0xFF), kSize / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(
        QPolygon({QPoint(kSize * 3 / 10, kSize * 3 / 10), QPoint(kSize / 2, kSize * 7 / 10),
                  QPoint(kSize * 7 / 10, kSize * 3 / 10)}));
    return QIcon(pixmap);
}

QString Ui(int number) {
    const std::string_view text = GetUiString(number);
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

std::vector<std::string> ProfileRadios() {
    std::vector<std::string> names;
    for (int i = 1; i <= kProfileCount; ++i) {
        names.push_back(Numbered("Profile", i));
    }
    return names;
}

}  // namespace

MainWindow::MainWindow(AppPaths paths, AppSettings settings, MainWindowOptions options,
                       ProfileIndexes indexes)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      paths_(std::move(paths)),
      files_(paths_.Settings()),
      settings_(std::move(settings)),
      options_(std::move(options)),
      store_(bank_, settings_, files_, paths_.ConfigDir()),
      context_{settings_, files_, bank_} {
    setWindowTitle(kTitle);
    bank_.Index = indexes;
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (options_.Simulate) {
        auto emulated = std::make_unique<EmulatedBackend>(
            static_cast<uint16_t>(settings_.VendorId), static_cast<uint16_t>(settings_.ProductId));
        emulated_ = emulated.get();
        // The emulated mouse reports a battery reading as soon as it is connected.
        emulated_->SetBatteryOnOpen(kEmulatedBatteryReading);
        backend_ = std::move(emulated);
        if (!options_.SimulatorSocket.isEmpty()) {
            control_ = std::make_unique<SimulatorControl>(*emulated_);
            control_->Listen(options_.SimulatorSocket);
        }
    } else {
        backend_ = std::make_unique<HidrawBackend>();
    }
    link_ = std::make_unique<DeviceLink>(*backend_, context_);
    showOnNextArrival_ = options_.ShowOnFirstArrival;
    connect(link_.get(), &DeviceLink::ReceiverArrived, this, [this] {
        UpdateConnectionIndicators();
        // The first arrival shows the window; later ones only refresh it.
        ShowMainWindow(showOnNextArrival_, true);
        showOnNextArrival_ = false;
    });
    connect(link_.get(), &DeviceLink::ReceiverLost, this, [this] {
        UpdateConnectionIndicators();
        close();
    });
    connect(link_.get(), &DeviceLink::BatteryChanged, this, &MainWindow::RefreshBatteryDisplay);
    connect(link_.get(), &DeviceLink::BusyChanged, this,
            [this](bool busy) { SetUiEnabled(!busy); });
    connect(link_.get(), &DeviceLink::ActiveCpiLevelChanged, this, [this] {
        if (cpiPage_ && bank_.Index.Current == bank_.Index.Device) {
            cpiPage_->ShowCpiLevels();
        }
    });
    store_.OnProfileSelected = [this](int index) {
        const std::string radio = Numbered("Profile", index + 1);
        mainSkin_->SetChecked(radio, true);
        for (auto& page : pageSkins_) {
            page->SetChecked(radio, true);
        }
        RefreshPages();
    };
    pointerSettings_ = MakeDesktopPointerSettings();
    applier_ =
        std::make_unique<ProfileApplier>(store_, bank_, settings_, *link_, *pointerSettings_);
    ChooseColour = [this](QColor initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        ReturnFromDialog();
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    hint_ = new SkinMessageBox(this);
    edit_ = new EditWindow(this);
    ChooseProfileFile = [this](bool save) {
        const QString folder = QString::fromStdString(paths_.ConfigDir().string());
        const QString file =
            save ? QFileDialog::getSaveFileName(this, QString(), folder, kProfileFilter, nullptr,
                                                QFileDialog::DontConfirmOverwrite)
                 : QFileDialog::getOpenFileName(this, QString(), folder, kProfileFilter);
        ReturnFromDialog();
        return file;
    };
}

MainWindow::~MainWindow() {
    context_.Terminating = true;
    mainSkin_.reset();
    for (auto& page : pageSkins_) {
        page.reset();
    }
}

bool MainWindow::Start() {
    store_.LoadProfiles(-1);
    if (!BuildPages()) {
        return false;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    BuildTray();
    BuildLanguageMenu();
    ApplyCaptions();
    UpdateConnectionIndicators();
    return true;
}

void MainWindow::EnableDeviceEvents() {
    context_.DeviceEventsEnabled = true;
    link_->HandleDeviceChange();
}

std::unique_ptr<Skin> MainWindow::BuildSkin(SkinView*& view, const std::string& file, QPoint origin,
                                            SkinEventHandler handler) {
    view = new SkinView(this);
    view->move(origin);
    auto skin = std::make_unique<Skin>(SkinDir(), file, view, std::move(handler));
    view->SetSkin(skin.get());
    view->show();
    return skin;
}

bool MainWindow::BuildPages() {
    mainSkin_ = BuildSkin(frameView_, kFrameSkin, QPoint(0, 0),
                          [this](Skin& s, SkinControl& b) { OnMainSkinEvent(s, b); });
    if (mainSkin_->Work.isNull()) {
        return false;
    }
    setFixedSize(mainSkin_->Work.size());
    mainSkin_->ApplyRegion(kSkinWhite);
    SkinControl* position = mainSkin_->FindButton("Page position");
    if (position == nullptr) {
        return false;
    }
    const QPoint origin(position->MainArea.Rect.Left, position->MainArea.Rect.Top);
    for (int page = 0; page < kPageCount; ++page) {
        pageSkins_[page] = BuildSkin(
            pageViews_[page], kPageSkins[page], origin, [this, page](Skin& s, SkinControl& b) {
                if (DispatchCommand(s, b)) {
                    return;
                }
                if (page == kDpiPage) {
                    cpiPage_->OnEvent(b);
                } else if (page == kAdvPage) {
                    advPage_->OnEvent(b);
                } else if (page == kButtonPage && b.Name == "BreathLightColor") {
                    cpiPage_->EditColour(-1);
                } else if (page == kButtonPage) {
                    buttonPage_->OnEvent(b);
                }
            });
        if (pageSkins_[page]->Work.isNull()) {
            return false;
        }
    }
    position->Shown = false;
    CommonSetUp(*pageSkins_[kButtonPage]);
    Skin& buttons = *pageSkins_[kButtonPage];
    for (int j = 1; j <= kButtonCount; ++j) {
        if (SkinControl* field = buttons.FindButton(Numbered("Btn", j))) {
            SkinRect caption = field->MainArea.Rect;
            caption.Left += 2;
            buttons.SetCaptionStyle(field->Name, {}, kLeft, kCaptionSize, kSkinWhite, false, false,
                                    caption);
            buttons.LinkImageArea(field->Name, Numbered("BtnExt", j));
            buttons.MarkOpensMenu(field->Name);
        }
    }
    buttons.SetCaptionStyle("Macro Edit", {}, kCentred, kCaptionSize, kSkinWhite, false, false, {});
    if (SkinControl* image = buttons.FindButton("MouseImage")) {
        image->Shown = false;
        for (int j = 1; j <= kButtonCount; ++j) {
            const std::string lit = "MouseImage" + std::to_string(j) + ".jpg";
            buttons.LoadButtonImages(Numbered("Btn", j), SkinDir() / "MouseImage",
                                     "MouseImage0.jpg", lit, lit, image->MainArea.Rect, "");
        }
    }
    buttonPage_ = std::make_unique<ButtonPage>(buttons, *pageViews_[kButtonPage], bank_);
    buttonPage_->ShowClickHint = [this] {
        hint_->Ask(SkinDir(), "skin_message_hint.ini", Ui(kClickRuleString), {}, {});
        ReleaseAllSkins();
    };
    buttonPage_->ReleaseSkins = [this] { ReleaseAllSkins(); };
    setup_ = new MacroWindow(this, SkinDir(), paths_.ConfigDir() / "macro.zef", hint_);
    buttonPage_->RunEditor = [this](SlotEditor editor, const char* skin, ButtonSlot& slot) {
        const auto result =
            setup_->EditButtonSlot(skin, static_cast<MacroWindowMode>(editor), slot);
        ReleaseAllSkins();
        return result;
    };
    CommonSetUp(*pageSkins_[kAdvPage]);
    advPage_ = std::make_unique<AdvPage>(*pageSkins_[kAdvPage], bank_);
    advPage_->SetUp();
    cpiPage_ = std::make_unique<CpiPage>(*pageSkins_[kDpiPage], pageSkins_[kButtonPage].get(),
                                         bank_, settings_);
    cpiPage_->ChooseColour = [this](QColor initial) { return ChooseColour(initial); };
    cpiPage_->ReleaseSkins = [this] { ReleaseAllSkins(); };
    cpiPage_->IndicatorChanged = [this] { ApplyCpiColourCaptions(); };
    cpiPage_->SetUp();
    FrameSetUp();
    mainSkin_->RedrawAll();
    for (auto& page : pageSkins_) {
        page->RedrawAll();
    }
    ShowPage(kButtonPage);
    return true;
}

void MainWindow::CommonSetUp(Skin& skin) {
    std::vector<std::string> names;
    for (int i = 1; i <= kProfileCount; ++i) {
        names.push_back("Profile " + std::to_string(i) + " name");
    }
    skin.SetEnabledList(names, false);
    skin.SetCheckGroupList(ProfileRadios(), kRadioGroup);
    std::vector<std::string> captioned = {"BUTTON_OK", "BUTTON_CANCEL", "BUTTON_APPLY", "Save",
                                          "Load",      "Reset",         "Reset All"};
    for (const auto& radio : ProfileRadios()) {
        captioned.push_back(radio);
    }
    for (const auto& name : captioned) {
        skin.SetCaptionStyle(name, {}, kCentred, kCaptionSize, kSkinWhite, false, false, {});
    }
}

void MainWindow::FrameSetUp() {
    Skin& frame = *mainSkin_;
    CommonSetUp(frame);
    std::vector<std::string> tabs(kPageTabs.begin(), kPageTabs.end());
    frame.SetCheckGroupList(tabs, kTabGroup);
    frame.MakeGauge("Battery", settings_.BatteryLowMark, settings_.BatteryFullMark, -1, 0, true,
                    false);
    frame.MakePicture("BatteryImage");
    frame.SetCaptionStyle("Language", {}, kLeft, kCaptionSize, kSkinWhite, false, false, {});
    frame.MarkOpensMenu("Language");
    frame.SetCaptionStyle("Version", {}, kLeft, kVersionSize, kSkinWhite, true, false, {});
    for (const char* tab : kPageTabs) {
        frame.SetCaptionStyle(tab, {}, kCentred, kTabSize, kSkinWhite, false, false, {});
    }
}

void MainWindow::ApplyCommonCaptions(Skin& skin) {
    skin.SetCaption("BUTTON_OK", Ui(kOkString));
    skin.SetCaption("BUTTON_CANCEL", Ui(kCancelString));
    skin.SetCaption("BUTTON_APPLY", Ui(kApplyString));
    skin.SetCaption("Save", Ui(kSaveString));
    skin.SetCaption("Load", Ui(kLoadString));
    skin.SetCaption("Reset", Ui(kResetString));
    skin.SetCaption("Reset All", Ui(kResetAllString));
    for (int i = 1; i <= kProfileCount; ++i) {
        skin.SetCaption(Numbered("Profile", i), Ui(kProfileString) + " " + QString::number(i));
    }
}

void MainWindow::ApplyCpiColourCaptions() {
    Skin& cpi = *pageSkins_[kDpiPage];
    const bool perLevel = settings_.DpiIndicator >= 1;
    cpi.SetCaption("DPIColorCaption", Ui(perLevel ? kCpiColourString : kProfileColourString));
    for (int i = 1; i <= kCpiColourModes; ++i) {
        cpi.SetCaption(Numbered("DPIColorMode", i),
                       Ui(perLevel ? kCpiString : kProfileString) + QString::number(i));
    }
}

void MainWindow::ApplyCaptions() {
    configAction_->setText(Ui(kConfigString));
    exitAction_->setText(Ui(kExitString));
    for (QAction* item : languageMenu_.actions()) {
        const std::string_view name = LanguageTable(item->data().toInt())[ui::kLanguageName];
        item->setText(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    }
    Skin& frame = *mainSkin_;
    ApplyCommonCaptions(frame);
    frame.SetCaption("Language", Ui(ui::kLanguageName));
    for (int page = 0; page < kPageCount; ++page) {
        frame.SetCaption(kPageTabs[page], Ui(kPageTabStrings[page]));
    }
    frame.SetCaption("Version", Ui(kVersionString) + VANTREL_VERSION);
    frame.RedrawAll();
    ApplyCommonCaptions(*pageSkins_[kButtonPage]);
    pageSkins_[kButtonPage]->SetCaption("Macro Edit", Ui(kMacroEditString));
    pageSkins_[kButtonPage]->RedrawAll();
    ApplyCommonCaptions(*pageSkins_[kAdvPage]);
    const std::pair<const char*, int> advanced[] = {{"ReportRateCaption", 92},
                                                    {"ScrollSpeedCaption", 90},
                                                    {"RadioOnePageCaption", 120},
                                                    {"DoubleClickSpeedCaption", 88},
                                                    {"EnhancePointCaption", 91},
                                                    {"PointSpeedCaption", 89},
                                                    {"Lower Power", 110},
                                                    {"Moderate Power", 111},
                                                    {"High Power", 112},
                                                    {"ResetCaption", 118},
                                                    {"ResetCaption1", 119},
                                                    {"PointVisibilityCaption", 121},
                                                    {"DisplayPointTrailsCaption", 122}};
    for (const auto& [name, number] : advanced) {
        pageSkins_[kAdvPage]->SetCaption(name, Ui(number));
    }
    pageSkins_[kAdvPage]->RedrawAll();
    Skin& cpi = *pageSkins_[kDpiPage];
    const std::pair<const char*, int> cpiCaptions[] = {{"DPIModeCaption", 93},
                                                       {"BrightnessCaption", 96},
                                                       {"BreathingCaption", 97},
                                                       {"BreathLighFuncCaption", 98}};
    for (const auto& [name, number] : cpiCaptions) {
        cpi.SetCaption(name, Ui(number));
    }
    ApplyCpiColourCaptions();
    cpi.RedrawAll();
    buttonPage_->ApplyMenuCaptions();
    RefreshButtonCaptions();
    ApplyAccessibleNames();
}

void MainWindow::ApplyAccessibleNames() {
    Skin& frame = *mainSkin_;
    const std::pair<const char*, AccessibleText> frameNames[] = {
        {"BUTTON_MIN", AccessibleText::Minimise},
        {"BUTTON_EXIT", AccessibleText::Close},
        {"WWW", AccessibleText::Website},
        {"Help", AccessibleText::Help},
        {"Language", AccessibleText::Language},
        {"Battery", AccessibleText::Battery},
        {"BatteryImage", AccessibleText::BatteryState}};
    for (const auto& [name, text] : frameNames) {
        frame.SetAccessibleName(name, AccessibleCaption(text));
    }
    Skin& buttons = *pageSkins_[kButtonPage];
    for (int j = 1; j <= kButtonCount; ++j) {
        buttons.SetAccessibleName(Numbered("Btn", j), AccessibleCaption(AccessibleText::Button) +
                                                          " " + QString::number(j));
    }
    buttons.SetAccessibleName("BreathLightColor", AccessibleCaption(AccessibleText::LightColour));
    buttons.SetAccessibleName("MouseImage", AccessibleCaption(AccessibleText::MousePicture));
    Skin& cpi = *pageSkins_[kDpiPage];
    for (int j = 1; j <= kCpiLevelCount; ++j) {
        const QString n = " " + QString::number(j);
        cpi.SetAccessibleName(Numbered("Mode", j), AccessibleCaption(AccessibleText::CpiLevel) + n);
        cpi.SetAccessibleName(Numbered("DPICheck", j),
                              AccessibleCaption(AccessibleText::UseCpiLevel) + n);
        cpi.SetAccessibleName(Numbered("DPI", j), AccessibleCaption(AccessibleText::CpiStep) + n);
        cpi.SetAccessibleName(Numbered("DPIColor", j),
                              AccessibleCaption(AccessibleText::CpiColour) + n);
    }
    cpi.SetAccessibleName("BreathLightFunc", Ui(kCpiIndicatorString));
    cpi.SetAccessibleName("BreathLightColor", AccessibleCaption(AccessibleText::LightColour));
    cpi.SetAccessibleName("Standard Mode", AccessibleCaption(AccessibleText::SteadyLight));
    cpi.SetAccessibleName("Breath Mode", AccessibleCaption(AccessibleText::BreathingLight));
    cpi.SetAccessibleName("Light", Ui(kBrightnessString));
    cpi.SetAccessibleName("Breath Speed", Ui(kBreathingString));
    for (int level = 0; level < kLightSteps; ++level) {
        const QString n = " " + QString::number(level + 1);
        cpi.SetAccessibleName(Numbered("LightLv", level), Ui(kBrightnessString) + n);
        cpi.SetAccessibleName(Numbered("BreathSpeed", level), Ui(kBreathingString) + n);
    }
    // The Advanced page's controls are named by the captions beside them.
    Skin& adv = *pageSkins_[kAdvPage];
    const std::pair<const char*, int> advNames[] = {{"Slider Pointer Speed", 89},
                                                    {"Spin Pointer Speed", 89},
                                                    {"Enhance pointer precision", 91},
                                                    {"Slider Double Click Speed", 88},
                                                    {"Spin Double Click Speed", 88},
                                                    {"Radio scrollspeed_ON_OFF", 90},
                                                    {"Scroll speed", 90},
                                                    {"Spin scroll speed", 90},
                                                    {"Radio one page", 120},
                                                    {"Display Pointer Trails", 122},
                                                    {"Slider Pointer Visibility", 121}};
    for (const auto& [name, number] : advNames) {
        adv.SetAccessibleName(name, Ui(number));
    }
}

void MainWindow::SetLanguage(int language) {
    if (language == settings_.Language) {
        return;
    }
    settings_.Language = language;
    SelectLanguageList(language, QLocale::system().name().toStdString());
    ApplyCaptions();
    SaveLanguage(files_, settings_);
}

void MainWindow::BuildLanguageMenu() {
    for (int language = 0; language < kLanguageCount; ++language) {
        QAction* item = languageMenu_.addAction(QString());
        item->setData(language);
    }
    DressPopupMenu(&languageMenu_, [this](QAction* item) { SetLanguage(item->data().toInt()); });
}

void MainWindow::BuildTray() {
    const auto icon = [this](const char* file) {
        const auto path = paths_.DataDir / file;
        return std::filesystem::exists(path) ? QIcon(QString::fromStdString(path.string()))
                                             : QIcon();
    };
    iconNormal_ = icon("Icon.ico");
    iconUnplug_ = icon("IconUnplug.ico");
    if (iconNormal_.isNull()) {
        // Without its picture the tray would show nothing, and a hidden window could not be
        // brought back.
        iconNormal_ = BuiltInTrayIcon();
    }
    QApplication::setWindowIcon(iconNormal_);
    configAction_ = trayMenu_.addAction(QString());
    trayMenu_.addSeparator();
    exitAction_ = trayMenu_.addAction(QString());
    connect(configAction_, &QAction::triggered, this, [this] { ShowMainWindow(true, false); });
    connect(exitAction_, &QAction::triggered, this, [this] { ExitProgram(); });
    // The tray icon talks to the desktop's tray over D-Bus, which can take a while: it is
    // created once the event loop runs, after the window has had its chance to appear.
    QTimer::singleShot(0, this, [this] { CreateTrayIcon(); });
}

void MainWindow::CreateTrayIcon() {
    tray_ = new QSystemTrayIcon(this);
    tray_->setContextMenu(&trayMenu_);
    tray_->setToolTip(kTitle);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (!isEnabled()) {
                    return;  // an apply is running: its windows stay as they are
                }
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    ShowMainWindow(true, false);
                }
            });
    SetTrayIcon(link_->IsReceiverConnected());
    tray_->show();
}

void MainWindow::SetTrayIcon(bool connected) {
    if (iconNormal_.isNull() || tray_ == nullptr) {
        return;
    }
    tray_->setIcon(!connected && !iconUnplug_.isNull() ? iconUnplug_ : iconNormal_);
}

void MainWindow::UpdateConnectionIndicators() {
    const bool connected = link_->IsReceiverConnected();
    SetTrayIcon(connected);
    if (configAction_ != nullptr) {
        configAction_->setEnabled(connected);
    }
    if (!connected) {
        hide();
    }
}

void MainWindow::ReturnFromDialog() {
    activateWindow();
    // The window system may give the focus back before the dialog has gone from Qt's view and
    // then say nothing more: without this, no window of the program counts as active and the
    // skin would read every move as over an inactive window.
    if (QApplication::activeWindow() == nullptr && isVisible()) {
        QApplication::setActiveWindow(this);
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
    if (link_->IsReceiverConnected()) {
        if (force || !isVisible()) {
            try {
                store_.LoadProfiles(-1);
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
            activateWindow();
        }
    }
    ReleaseAllSkins();
}

void MainWindow::ShowPage(int index) {
    if (!mainSkin_ || index < 0 || index >= kPageCount || !pageSkins_[index]) {
        return;
    }
    currentPage_ = index;
    mainSkin_->SetChecked(kPageTabs[index], true);
    pageSkins_[index]->BringToFront();
    // Pages behind the shown one take no focus and are not read out.
    for (int page = 0; page < kPageCount; ++page) {
        if (pageViews_[page] != nullptr) {
            pageViews_[page]->setVisible(page == index);
        }
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::RefreshBatteryDisplay() {
    if (!mainSkin_) {
        return;
    }
    BatteryMonitor& battery = link_->Battery();
    mainSkin_->SetGaugeThreshold("Battery",
                                 BatteryGaugeThreshold(bank_.Current().BatteryLowLevel()));
    mainSkin_->SetGaugeValue("Battery", battery.Reading());
    mainSkin_->LoadPicture("BatteryImage", SkinDir(), BatteryPictureFile(battery.PictureIndex()));
}

void MainWindow::RefreshButtonCaptions() {
    buttonPage_->RefreshButtonCaptions();
}

void MainWindow::RefreshPages() {
    cpiPage_->ShowCpiSteps();
    advPage_->ShowReportRate();
    cpiPage_->ShowCpiLevels();
    RefreshBatteryDisplay();
    advPage_->ShowPointerSettings();
    cpiPage_->ShowLighting();
    RefreshButtonCaptions();
}

bool MainWindow::DispatchCommand(Skin&, SkinControl& button) {
    const std::string& name = button.Name;
    for (int i = 1; i <= kProfileCount; ++i) {
        if (name == Numbered("Profile", i)) {
            store_.SelectProfile(i - 1);
            return true;
        }
    }
    if (name == "BUTTON_OK") {
        Apply();
        close();
    } else if (name == "BUTTON_APPLY") {
        Apply();
    } else if (name == "BUTTON_CANCEL") {
        close();
    } else if (name == "Load") {
        LoadProfileFile();
    } else if (name == "Save") {
        SaveProfileFile();
    } else if (name == "Reset" || name == "Reset All") {
        ConfirmReset(name == "Reset All");
    } else {
        return false;
    }
    return true;
}

void MainWindow::OnMainSkinEvent(Skin& skin, SkinControl& button) {
    if (DispatchCommand(skin, button)) {
        return;
    }
    const std::string& name = button.Name;
    for (int page = 0; page < kPageCount; ++page) {
        if (name == kPageTabs[page]) {
            ShowPage(page);
            return;
        }
    }
    if (name == "BUTTON_MIN") {
        showMinimized();
    } else if (name == "BUTTON_EXIT") {
        close();
    } else if (name == "WWW" || name == "Help") {
        const std::string& target = name == "WWW" ? settings_.Www : settings_.Help;
        if (!target.empty()) {
            QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)));
        }
    } else if (name == "Language" && frameView_ != nullptr) {
        ShowMenuUnder(&languageMenu_, *mainSkin_, *frameView_, "Language");
        ReleaseAllSkins();
    }
}

void MainWindow::Apply() {
    // A failed apply stays silent in the window: the mouse keeps what it took, the link logs it.
    static_cast<void>(applier_->ApplyProfileToDevice(true));
}

void MainWindow::LoadProfileFile() {
    const QString file = ChooseProfileFile(false);
    if (!file.isEmpty() && store_.ImportProfile(file.toStdString())) {
        RefreshPages();
    }
}

void MainWindow::SaveProfileFile() {
    QString file = ChooseProfileFile(true);
    if (file.isEmpty()) {
        return;
    }
    // A name typed without a suffix gets the one the Load dialog looks for.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += kProfileSuffix;
    }
    store_.ExportProfile(file.toStdString());
}

void MainWindow::ConfirmReset(bool all) {
    const int result =
        hint_->Ask(SkinDir(), kMessageSkin, Ui(all ? kResetAllMessage : kResetMessage),
                   Ui(all ? kResetAllTitle : kResetTitle), Ui(kResetAdvice));
    ReleaseAllSkins();
    if (result != QDialog::Accepted) {
        return;
    }
    BuildDefaultProfiles(bank_, all ? -1 : bank_.Index.Current);
    RefreshPages();
    Apply();
}

void MainWindow::SetUiEnabled(bool enabled) {
    setEnabled(enabled);
    trayMenu_.setEnabled(enabled);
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

void MainWindow::closeEvent(QCloseEvent* event) {
    setup_->close();
    hint_->close();
    edit_->close();
    if (!quitRequested_) {
        hide();
        event->ignore();
        return;
    }
    event->accept();
    context_.Terminating = true;
    QApplication::quit();
}

}  // namespace vantrel
