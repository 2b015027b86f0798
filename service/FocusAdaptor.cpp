/*
 * Serves the focus interface: it shows the focus host's state as properties and passes reported
 * windows on to the host. A report goes through two checks, first that the sender owns the bus
 * name belonging to the host's current focus source, then that the arguments have the expected
 * form. The owners of those names are kept in owners_, which is filled by the owner watch, by the
 * questions asked at construction and, if a report comes earlier, by a direct question. The
 * properties hold no state of their own, so Refresh has to be called when the host changes.
 */
#include "service/FocusAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "desktop/GnomeFocusSource.h"
#include "desktop/KWinFocusSource.h"
#include "service/BusTypes.h"
#include "service/ServiceLogging.h"

namespace vantrel {

namespace {

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";

// Three texts, the pid as any D-Bus number, and the shell flag.
const QRegularExpression kReportSignature("^sss[uixtd]b$");
// The order follows the signature above, since these values index the argument list.
enum ReportArgument { kAppId, kInstance, kTitle, kPid, kShell };

// A pid that is no whole number a process can have is unknown.
int64_t PidOf(const QVariant& value) {
    constexpr double kLargest = std::numeric_limits<uint32_t>::max();
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // The range is checked before the cast, because casting a double that int64_t cannot hold
        // is undefined. 1234.0 gives 1234, while 1234.5, NaN, 0 and negative numbers give 0.
        const bool fits = std::isfinite(number) && number == std::floor(number) && number > 0 &&
                          number <= kLargest;
        return fits ? static_cast<int64_t>(number) : 0;
    }
    bool whole = false;
    const qlonglong pid = value.toLongLong(&whole);
    // The same limits hold for integers: 4294967295 is kept and 4294967296 becomes 0.
    return whole && pid > 0 && pid <= static_cast<qlonglong>(kLargest) ? pid : 0;
}

}  // namespace

FocusAdaptor::FocusAdaptor(QObject& object, FocusHost& host, QDBusConnection bus,
                           const QString& path)
    : QDBusAbstractAdaptor(&object), host_(host), bus_(std::move(bus)) {
    // The watch is asked for before the owners: no change falls between the two answers.
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString&, const QString& owner) {
                // Overwrites whatever was known, as a change is the latest news. An empty owner
                // means that the name was given up.
                owners_[name] = owner;
            });
    for (const char* name : kReporters) {
        watcher_.addWatchedService(name);
    }
    if (bus_.isConnected()) {
        for (const char* name : kReporters) {
            AskOwner(name);
        }
    }
    notifier_ = std::make_unique<PropertyNotifier>(bus_, path, *this);
}

FocusAdaptor::~FocusAdaptor() = default;

void FocusAdaptor::AskOwner(const QString& name) {
    QDBusMessage ask = QDBusMessage::createMethodCall(kBusName, kBusPath, kBusName, "GetNameOwner");
    ask << name;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, name] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> reply = *watcher;
        // A change told meanwhile is newer than this answer.
        owners_.try_emplace(name, reply.isError() ? QString() : reply.value());
    });
}

// Only the compositor the program takes its focus from may report: on a KDE desktop a program
// that took the name org.gnome.Shell, which nobody else holds there, is refused.
const char* FocusAdaptor::ReporterOf(const QString& sourceName) {
    // The index pairs each source with its name in kReporters, so reordering that array would let
    // the wrong compositor report.
    if (sourceName == KWinFocusSource::kName) {
        return kReporters[0];
    }
    if (sourceName == GnomeFocusSource::kName) {
        return kReporters[1];
    }
    return nullptr;
}

// The first call may come before the owners are known: they are asked then, once.
bool FocusAdaptor::FromReporter(const QString& sender) {
    const char* name = ReporterOf(host_.Status().Name);
    // An unowned name is stored as empty text, so an empty sender would match it in the comparison
    // below and has to be refused here.
    if (sender.isEmpty() || name == nullptr) {
        return false;
    }
    auto known = owners_.find(name);
    if (known == owners_.end()) {
        // This call blocks until the daemon answers. The result is stored even when nobody owns
        // the name, so later reports do not ask again, and a late answer to AskOwner does not
        // replace it.
        const QDBusReply<QString> owner = bus_.interface()->serviceOwner(name);
        known = owners_.try_emplace(name, owner.isValid() ? owner.value() : QString()).first;
    }
    return known->second == sender;
}

std::optional<FocusedWindow> FocusAdaptor::WindowOf(const QDBusMessage& message) {
    // A match guarantees five arguments of the expected types, which the at() calls below rely on.
    // The report carries no executable, so that field keeps its default.
    if (!kReportSignature.match(message.signature()).hasMatch()) {
        return std::nullopt;
    }
    const QVariantList arguments = message.arguments();
    FocusedWindow window;
    window.AppId = arguments.at(kAppId).toString().toStdString();
    window.Instance = arguments.at(kInstance).toString().toStdString();
    window.Title = arguments.at(kTitle).toString().toStdString();
    window.Pid = PidOf(arguments.at(kPid));
    window.Role = arguments.at(kShell).toBool() ? WindowRole::Shell : WindowRole::Application;
    return window;
}

void FocusAdaptor::ReportFocus(const QDBusMessage& message) {
    message.setDelayedReply(true);
    // The sender is checked before the arguments, so a stranger gets AccessDenied whatever it
    // sends.
    if (!FromReporter(message.service())) {
        qCDebug(lcService) << "ReportFocus refused from" << message.service();
        bus_.send(message.createErrorReply(
            kAccessDenied,
            "only the compositor (the owner of org.kde.KWin or org.gnome.Shell) "
            "reports the focused window"));
        return;
    }
    const std::optional<FocusedWindow> window = WindowOf(message);
    if (!window) {
        bus_.send(message.createErrorReply(
            QDBusError::UnknownMethod,
            QString("No such method '%1' in interface '%2' at object path '%3' (signature '%4')")
                .arg(message.member(), message.interface(), message.path(), message.signature())));
        return;
    }
    // The reply goes out before the host acts, so the compositor's answer does not wait for what
    // the host does with the window.
    bus_.send(message.createReply());
    host_.ReportFocus(*window);
}

QString FocusAdaptor::Source() const {
    return host_.Status().Name;
}

bool FocusAdaptor::SourceWorking() const {
    return host_.Status().Working;
}

QString FocusAdaptor::SourceMissing() const {
    return host_.Status().Missing;
}

QVariantMap FocusAdaptor::Window() const {
    const std::optional<FocusedWindow> window = host_.Focused();
    if (!window) {
        return {};
    }
    return WindowToBus(*window);
}

uint FocusAdaptor::FollowedProfile() const {
    const std::optional<int> profile = host_.FollowedProfile();
    // 0 means that no rule's profile is on the mouse, which leaves 1 to 5 for the host's 0 to 4.
    return profile ? static_cast<uint>(*profile + 1) : 0;
}

void FocusAdaptor::Refresh() {
    notifier_->Refresh();
}

}  // namespace vantrel
