/*
 * Decides from four environment variables which focus source suits the session, then builds it.
 * Wayland is ruled in or out first, then the desktop's name selects the compositor's source.
 * ChooseFocusSource holds the decision without creating anything; MakeFocusSource turns it into an
 * object and returns a NoFocusSource carrying the reason when nothing fits, so callers do not get
 * null.
 */
#include "desktop/FocusSources.h"

#include <QStringList>
#include <QtGlobal>

#include "desktop/GnomeFocusSource.h"
#include "desktop/KWinFocusSource.h"
#include "desktop/X11FocusSource.h"

namespace vantrel {

namespace {

const QString kNoSession =
    "there is no graphical session to watch (neither WAYLAND_DISPLAY nor DISPLAY is set)";
const QString kUnknownWayland =
    "this Wayland desktop (%1) does not tell other programs which window has focus; the profile "
    "follows applications on X11, on KDE Plasma and on GNOME";

QString Env(const char* name) {
    return qEnvironmentVariable(name);
}

// A session type other than "tty" decides alone. With "tty" or no type, as when a compositor is
// started from a console, WAYLAND_DISPLAY decides.
bool IsWayland(const DesktopSession& session) {
    if (!session.SessionType.isEmpty() && session.SessionType != "tty") {
        return session.SessionType == "wayland";
    }
    return !session.WaylandDisplay.isEmpty();
}

// Wayland sessions often set DISPLAY too, for Xwayland, so DISPLAY counts only once Wayland is
// ruled out.
bool IsX11(const DesktopSession& session) {
    if (session.SessionType == "x11") {
        return true;
    }
    return !IsWayland(session) && !session.X11Display.isEmpty();
}

// Compares whole list entries: "ubuntu:GNOME" names GNOME, while "GNOME-Classic" alone does not.
bool Names(const DesktopSession& session, const QString& desktop) {
    return session.CurrentDesktop.split(':').contains(desktop, Qt::CaseInsensitive);
}

}  // namespace

DesktopSession DesktopSession::FromEnvironment() {
    return {Env("XDG_SESSION_TYPE"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"),
            Env("XDG_CURRENT_DESKTOP")};
}

FocusSourceChoice ChooseFocusSource(const DesktopSession& session) {
    if (IsWayland(session)) {
        if (Names(session, "KDE")) {
            return {FocusSourceKind::KWin, {}};
        }
        if (Names(session, "GNOME")) {
            return {FocusSourceKind::GnomeShell, {}};
        }
        // Fills %1 in the message, so the user sees which value was not recognised.
        const QString desktop = session.CurrentDesktop.isEmpty()
                                    ? "XDG_CURRENT_DESKTOP is not set"
                                    : "XDG_CURRENT_DESKTOP=" + session.CurrentDesktop;
        return {FocusSourceKind::None, kUnknownWayland.arg(desktop)};
    }
    if (IsX11(session)) {
        return {FocusSourceKind::X11, {}};
    }
    return {FocusSourceKind::None, kNoSession};
}

std::unique_ptr<FocusSource> MakeFocusSource(const DesktopSession& session,
                                             const std::filesystem::path& dataDir,
                                             QDBusConnection bus) {
    const FocusSourceChoice choice = ChooseFocusSource(session);
    switch (choice.Kind) {
        case FocusSourceKind::X11:
            return std::make_unique<X11FocusSource>(session.X11Display.toLocal8Bit());
        case FocusSourceKind::KWin:
            return std::make_unique<KWinFocusSource>(
                std::move(bus), QString::fromStdString(KWinFocusSource::ScriptIn(dataDir)));
        case FocusSourceKind::GnomeShell:
            return std::make_unique<GnomeFocusSource>(std::move(bus));
        case FocusSourceKind::None:
            break;
    }
    return std::make_unique<NoFocusSource>(choice.Missing);
}

// qobject_cast also gives null for a null source.
ReportedFocusSource* AsReported(FocusSource* source) {
    return qobject_cast<ReportedFocusSource*>(source);
}

}  // namespace vantrel
