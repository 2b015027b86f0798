// vantrel: the mouse's configuration program. Lives in the tray; the window opens when the
// receiver is found.

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "core/i18n/LanguageTable.h"
#include "core/settings/AppPaths.h"
#include "core/settings/Autostart.h"
#include "desktop/FocusSources.h"
#include "desktop/FontWarmUp.h"
#include "desktop/ReportedFocusSource.h"
#include "desktop/SingleInstance.h"
#include "desktop/SleepWatcher.h"
#include "service/BusService.h"
#include "session/FocusFollower.h"
#include "session/ProfileRestorer.h"
#include "session/Session.h"
#include "ui/FollowerRulesHost.h"
#include "ui/MainWindow.h"
#include "vantrel/Version.h"

namespace {

constexpr const char* kUsage =
    "Usage: vantrel [--home DIR] [--simulate[=SOCKET]] [Hide | Destroy]\n"
    "  --home DIR          keep settings and profiles in DIR\n"
    "  --simulate[=SOCKET] run on the built-in emulated mouse (SOCKET: its control socket)\n"
    "  Hide                start in the tray even when the mouse is found\n"
    "  Destroy             end the running instance\n"
    "  --version, --help\n";

}  // namespace

namespace vantrel {

namespace {

// ShowWindow on the bus does what a second start does.
class WindowServiceHost final : public ServiceHost {
public:
    explicit WindowServiceHost(MainWindow& window) : window_(window) {}
    void ShowWindow() override { window_.ShowMainWindow(ShowRequest::Show); }

private:
    MainWindow& window_;
};

// The Focus interface on the bus over the follower; a compositor's report goes to the source
// that takes reports, if the desktop's source is one.
class FollowerFocusHost final : public FocusHost {
public:
    explicit FollowerFocusHost(FocusFollower& follower) : follower_(follower) {}
    FocusSourceStatus Status() const override { return follower_.SourceStatus(); }
    std::optional<FocusedWindow> Focused() const override { return follower_.Focused(); }
    std::optional<int> FollowedProfile() const override { return follower_.FollowedProfile(); }
    void ReportFocus(const FocusedWindow& window) override {
        if (ReportedFocusSource* reported = AsReported(follower_.Source())) {
            reported->Report(window);
        }
    }

private:
    FocusFollower& follower_;
};

}  // namespace

// Everything after the command line: settings, the single instance, the window, the loop.
int RunProgram(QApplication& app, const CommandLine& line) {
    const AppPaths paths =
        ResolveAppPaths(ExecutableDir(), line.Home, UserEnvironment::FromProcess());
    SessionSettings loaded;
    try {
        loaded = LoadSessionSettings(paths);
    } catch (const SettingsError& e) {
        QMessageBox::critical(nullptr, "Vantrel", QString::fromStdString(e.what()));
        return 1;
    }
    SelectLanguageList(loaded.Settings.Language, QLocale::system().name().toStdString());

    SingleInstance instance(InstanceNames::For(QString::fromStdString(paths.StateDir.string())));
    if (!instance.TryBecomeFirst()) {
        if (line.Destroy) {
            instance.SendClose(
                [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        } else {
            instance.SendShow();
        }
        return 0;
    }
    if (line.Destroy) {
        return 0;
    }
    instance.Listen();
    // Only the instance that shows a window lays out text.
    const FontWarmUp fonts;

    Session session(
        std::move(loaded),
        SessionOptions{.Receiver = line.Simulate ? ReceiverKind::Emulated : ReceiverKind::Platform,
                       .ControlSocket = line.SimulatorSocket});
    MainWindow window(session, MainWindowOptions{!line.Hide});
    try {
        if (!window.Start()) {
            QMessageBox::warning(nullptr, "Vantrel", "No Skin Files!!");
            return 1;
        }
    } catch (const SettingsError& e) {
        QMessageBox::critical(nullptr, "Vantrel", QString::fromStdString(e.what()));
        return 1;
    }
    const UserEnvironment user = UserEnvironment::FromProcess();
    window.Tray().UseAutostart(AutostartFile(user),
                               AutostartExec(QCoreApplication::applicationFilePath().toStdString(),
                                             line.Home, user.SearchPath));
    QObject::connect(&instance, &SingleInstance::ShowRequested, &window,
                     [&window] { window.ShowMainWindow(ShowRequest::Show); });
    QObject::connect(&instance, &SingleInstance::CloseRequested, &window,
                     [&window] { window.ExitProgram(); });
    WindowServiceHost serviceHost(window);
    FocusFollower follower(session, paths.RulesFile());
    FollowerFocusHost focusHost(follower);
    QObject::connect(&window, &MainWindow::Exiting, &follower, &FocusFollower::ReturnToUserProfile);
    std::unique_ptr<BusService> service;
    FollowerRulesHost rulesHost(follower);
    window.Tray().OfferRules();
    QObject::connect(&window.Tray(), &TrayIcon::RulesRequested, &window,
                     [&rulesHost] { rulesHost.OpenWindow(); });
    QObject::connect(&window, &MainWindow::LanguageChanged, &window, [&rulesHost] {
        if (RulesDialog* rules = rulesHost.Window()) {
            rules->ApplyCaptions();
        }
    });
    // Before the first arrival, which it must see to tell a later one from it.
    ProfileRestorer restorer(session);
    std::unique_ptr<SleepWatcher> sleep;
    // The system bus is reached once the loop runs, so it never holds up the window.
    QTimer::singleShot(0, &restorer, [&sleep, &restorer] {
        sleep = std::make_unique<SleepWatcher>(QDBusConnection::systemBus());
        QObject::connect(sleep.get(), &SleepWatcher::Resumed, &restorer,
                         &ProfileRestorer::HandleResume);
    });
    // Only the program that won the single instance takes the bus name, and asks for it without
    // waiting; without a session bus it works on as before. Connecting blocks until the bus
    // answers, so it waits for the loop: the window is never held up by it, and it is still
    // before the first arrival, which the bus's clients are told of. The desktop's focus source
    // comes then too: an X11 connection or a compositor script to load.
    QTimer::singleShot(0, &follower, [&] {
        service = std::make_unique<BusService>(session, serviceHost, QDBusConnection::sessionBus());
        service->SetFocusHost(focusHost);
        for (auto changed : {&FocusFollower::FocusedChanged, &FocusFollower::RulesChanged}) {
            QObject::connect(&follower, changed, service.get(), &BusService::RefreshFocus);
        }
        QObject::connect(&follower, &FocusFollower::Followed, service.get(),
                         &BusService::RefreshFocus);
        static_cast<void>(service->Start());
        follower.UseSource(MakeFocusSource(DesktopSession::FromEnvironment(), paths.DataDir,
                                           QDBusConnection::sessionBus()));
        if (follower.Source()) {
            QObject::connect(follower.Source(), &FocusSource::StatusChanged, service.get(),
                             &BusService::RefreshFocus);
        }
        service->RefreshFocus();
    });
    QObject::connect(&restorer, &ProfileRestorer::Restored, &follower,
                     &FocusFollower::HandleDeviceProfileResent);
    window.EnableDeviceEvents();
    return app.exec();
}

}  // namespace vantrel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    const vantrel::CommandLine line = vantrel::ParseCommandLine(args);
    if (!line.Error.empty() || line.Help) {
        std::fputs(line.Error.empty() ? kUsage : (line.Error + "\n" + kUsage).c_str(),
                   line.Help ? stdout : stderr);
        return line.Help ? 0 : 2;
    }
    if (line.Version) {
        std::printf("vantrel %s\n", vantrel::kVersion);
        return 0;
    }
    // A start-up that cannot go on says why in one line; it never ends in an abort.
    try {
        return vantrel::RunProgram(app, line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vantrel: %s\n", e.what());
        return 1;
    }
}
