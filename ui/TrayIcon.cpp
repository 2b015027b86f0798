/*
 * Runs the tray icon and its menu. The constructor builds the menu without captions and with the
 * optional items hidden; ApplyCaptions() supplies the texts, and OfferRules(), UseAutostart() and
 * UseOptions() reveal items once what they act on is there. The tray icon itself is made later by
 * Create(), so connection, battery and status are kept in members that it reads when it comes up.
 * Clicks leave as signals or are written straight to the settings and the autostart entry.
 */
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "core/i18n/RulesText.h"
#include "core/i18n/ShellText.h"
#include "core/settings/Autostart.h"
#include "skin/IconFile.h"
#include "ui/UiText.h"

namespace vantrel {

namespace {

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

struct OptionRow {
    TrayOption Option;
    ShellText Caption;
    bool AppSettings::*Setting;
};
// RowOf() indexes this table by the option's value, so the rows must stand in the order of
// TrayOption. The assertion below checks their number, not their order.
constexpr OptionRow kOptions[] = {
    {TrayOption::CpiLevelNotice, ShellText::ShowCpiLevelOnScreen, &AppSettings::CpiLevelNotice},
    {TrayOption::RestoreAfterReconnect, ShellText::RestoreAfterReconnect,
     &AppSettings::RestoreAfterReconnect},
};
static_assert(std::size(kOptions) == kTrayOptionCount);

const OptionRow& RowOf(TrayOption option) {
    return kOptions[static_cast<std::size_t>(option)];
}

// Read by our own reader: Qt's would look through its image plug-ins at start-up. A file with no
// usable image gives the null icon.
QIcon IconFromFile(const std::filesystem::path& file) {
    QIcon icon;
    // Each image in the file becomes one size of the icon, and Qt picks among them for the size it
    // has to show.
    for (const QImage& image : ReadIconFile(file)) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

TrayIcon::TrayIcon(const std::filesystem::path& dataDir, QString toolTip, QObject* parent)
    : QObject(parent),
      toolTip_(std::move(toolTip)),
      iconNormal_(IconFromFile(dataDir / "Icon.ico")),
      iconUnplug_(IconFromFile(dataDir / "IconUnplug.ico")) {
    if (iconNormal_.isNull()) {
        // Without its picture the tray would show nothing, and a hidden window could not be
        // brought back.
        iconNormal_ = BuiltInTrayIcon();
    }
    // Made after the fallback above, so the battery is drawn over the built-in mark when the file
    // gave no picture.
    batteryIcons_ = TrayBatteryIcons(iconNormal_);
    QApplication::setWindowIcon(iconNormal_);
    configAction_ = menu_.addAction(QString());
    // The rules need no receiver: the item stays usable while it is unplugged.
    rulesAction_ = menu_.addAction(QString());
    rulesAction_->setVisible(false);
    autostartAction_ = menu_.addAction(QString());
    autostartAction_->setCheckable(true);
    autostartAction_->setVisible(false);
    for (const OptionRow& row : kOptions) {
        QAction* action = menu_.addAction(QString());
        action->setCheckable(true);
        // Stays hidden until UseOptions() has set settings_, which ToggleOption() dereferences.
        // The signal used is triggered, which setChecked() does not emit, so loading a setting
        // into the mark does not save it again.
        action->setVisible(false);
        connect(action, &QAction::triggered, this,
                [this, option = row.Option](bool on) { ToggleOption(option, on); });
        optionActions_[static_cast<std::size_t>(row.Option)] = action;
    }
    menu_.addSeparator();
    exitAction_ = menu_.addAction(QString());
    connect(configAction_, &QAction::triggered, this, &TrayIcon::ShowRequested);
    connect(rulesAction_, &QAction::triggered, this, &TrayIcon::RulesRequested);
    connect(autostartAction_, &QAction::triggered, this, &TrayIcon::ToggleAutostart);
    // The entry may have been changed by vantrel-ctl or the desktop's own settings meanwhile.
    connect(&menu_, &QMenu::aboutToShow, this, [this] {
        if (!autostartFile_.empty()) {
            autostartAction_->setChecked(AutostartEnabled(autostartFile_));
        }
    });
    connect(exitAction_, &QAction::triggered, this, &TrayIcon::ExitRequested);
}

void TrayIcon::ShowLater(bool connected) {
    SetConnected(connected);
    // Create() runs from the event loop rather than inside this call. With this object as context,
    // the timer is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] { Create(); });
}

void TrayIcon::Create() {
    icon_ = new QSystemTrayIcon(this);
    icon_->setContextMenu(&menu_);
    icon_->setToolTip(ToolTip());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (!enabled_) {
                    return;  // an apply is running: its windows stay as they are
                }
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    emit ShowRequested();
                }
            });
    // Gives the new icon its picture before it is shown; earlier calls could only store it, as
    // icon_ was still null.
    SetConnected(connected_);
    icon_->show();
}

void TrayIcon::SetConnected(bool connected) {
    connected_ = connected;
    configAction_->setEnabled(connected);
    UpdateIcon();
}

void TrayIcon::SetBattery(TrayBattery battery) {
    // The battery is remembered while disconnected too, though UpdateIcon() then shows the
    // unplugged picture; it appears again on reconnection.
    if (battery != battery_) {
        battery_ = battery;
        UpdateIcon();
    }
}

void TrayIcon::UpdateIcon() {
    if (!connected_) {
        shownIcon_ = iconUnplug_.isNull() ? iconNormal_ : iconUnplug_;
    } else {
        shownIcon_ = batteryIcons_.Icon(battery_);
    }
    if (icon_ != nullptr) {
        icon_->setIcon(shownIcon_);
    }
}

void TrayIcon::SetEnabled(bool enabled) {
    // Disabling the menu does not stop clicks on the icon itself, so the activation handler checks
    // this flag as well.
    enabled_ = enabled;
    menu_.setEnabled(enabled);
}

void TrayIcon::ApplyCaptions() {
    configAction_->setText(Ui(UiString::ControlPanel));
    autostartAction_->setText(QString::fromUtf8(GetShellText(ShellText::StartWithDesktop)));
    rulesAction_->setText(ToQString(GetRulesText(RulesText::MenuItem)));
    exitAction_->setText(Ui(UiString::Exit));
    for (const OptionRow& row : kOptions) {
        OptionAction(row.Option)->setText(QString::fromUtf8(GetShellText(row.Caption)));
    }
}

void TrayIcon::UseOptions(AppSettings& settings, SettingsFiles files) {
    // Only the address is kept, so the settings must outlive the use of this menu: each toggle
    // writes into them before saving.
    settings_ = &settings;
    files_ = std::move(files);
    for (const OptionRow& row : kOptions) {
        OptionAction(row.Option)->setChecked(settings.*row.Setting);
        OptionAction(row.Option)->setVisible(true);
    }
}

void TrayIcon::OfferRules() {
    rulesAction_->setVisible(true);
}

void TrayIcon::ToggleOption(TrayOption option, bool on) {
    settings_->*RowOf(option).Setting = on;
    // A config.ini that cannot be written keeps the choice for this run.
    static_cast<void>(SaveDesktopOptions(files_, *settings_));
}

void TrayIcon::UseAutostart(std::filesystem::path file, std::string exec) {
    autostartFile_ = std::move(file);
    autostartExec_ = std::move(exec);
    // An empty path means there is no entry to manage, and the item stays hidden.
    autostartAction_->setVisible(!autostartFile_.empty());
    autostartAction_->setChecked(AutostartEnabled(autostartFile_));
}

void TrayIcon::ToggleAutostart(bool on) {
    // An entry that cannot be written or removed leaves the mark as the desktop will act.
    static_cast<void>(SetAutostart(autostartFile_, on, autostartExec_));
    // Qt has already flipped the mark by the time this runs, so it is set again from what the file
    // says: after a failed write it returns to its former state.
    autostartAction_->setChecked(AutostartEnabled(autostartFile_));
}

void TrayIcon::SetStatus(const QString& status) {
    // Kept even before the icon exists, since Create() builds its tooltip from it.
    status_ = status;
    if (icon_ != nullptr) {
        icon_->setToolTip(ToolTip());
    }
}

QString TrayIcon::ToolTip() const {
    return status_.isEmpty() ? toolTip_ : toolTip_ + "\n" + status_;
}

}  // namespace vantrel
