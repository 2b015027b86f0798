/*
 * Tracks whether the Shell extension can report focus, and turns its state into a status with
 * advice for the user. The constructor sets general advice, Start asks the Shell for the current
 * state, and later changes arrive as a signal; both paths end in Judge. Once a report has come in,
 * Judge leaves the status alone.
 */
#include "desktop/GnomeFocusSource.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "desktop/FocusLogging.h"

namespace vantrel {

namespace {

constexpr const char* kShellService = "org.gnome.Shell";
constexpr const char* kShellPath = "/org/gnome/Shell";
constexpr const char* kExtensionsInterface = "org.gnome.Shell.Extensions";

// The Shell's extension states, as GetExtensionInfo tells them in "state".
constexpr int kEnabled = 1;
constexpr int kError = 3;
constexpr int kOutOfDate = 4;
constexpr int kUninstalled = 99;

const QString kEnable =
    "enable the extension vantrel-focus@vantrel.org (gnome-extensions enable "
    "vantrel-focus@vantrel.org)";
const QString kInstall =
    "install the GNOME Shell extension vantrel-focus@vantrel.org (it comes with the program; log "
    "out and back in after installing it), then enable it (gnome-extensions enable "
    "vantrel-focus@vantrel.org)";
const QString kBroken =
    "the GNOME Shell extension vantrel-focus@vantrel.org does not run on this GNOME Shell: %1";

}  // namespace

GnomeFocusSource::GnomeFocusSource(QDBusConnection bus, QObject* parent)
    : ReportedFocusSource(kName, parent), bus_(std::move(bus)) {
    SetMissing(kEnable);
}

void GnomeFocusSource::Start() {
    // Connected before the question is sent, so a change in between is not missed.
    bus_.connect(kShellService, kShellPath, kExtensionsInterface, "ExtensionStateChanged", this,
                 SLOT(HandleStateChanged(QString, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kShellService, kShellPath,
                                                       kExtensionsInterface, "GetExtensionInfo");
    call << QString(kExtensionUuid);
    // Asking must not make the bus start a Shell on a desktop that does not run one.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // Deletion waits for the event loop, so the watcher can still be read on the next line.
        watcher->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *watcher;
        // No Shell to ask: the plain advice stands.
        if (!reply.isError()) {
            Judge(reply.value());
        }
    });
}

// The signal is sent for all extensions; the others are ignored.
void GnomeFocusSource::HandleStateChanged(const QString& uuid, const QVariantMap& info) {
    if (uuid == kExtensionUuid) {
        Judge(info);
    }
}

// A report proves the extension runs, whatever the Shell said before.
void GnomeFocusSource::Judge(const QVariantMap& info) {
    if (Reported()) {
        return;
    }
    // A reply without "state" counts as uninstalled, which leads to the install advice.
    const int state = info.value("state", kUninstalled).toInt();
    qCDebug(lcFocus) << "the Shell extension" << kExtensionUuid << "is in state" << state;
    if (state == kEnabled) {
        SetWorking();
    } else if (info.isEmpty() || state == kUninstalled) {
        SetMissing(kInstall);
    } else if (state == kError || state == kOutOfDate) {
        SetMissing(kBroken.arg(info.value("error", "out of date").toString()));
    } else {
        // The remaining states, such as disabled, mean the extension is installed but not running.
        SetMissing(kEnable);
    }
}

}  // namespace vantrel
