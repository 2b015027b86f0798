#pragma once

// Which focus source fits the desktop in use, from the session's environment: X11 (and nothing
// else) reads the active window itself; KDE Plasma and GNOME on Wayland need their compositor's
// script, which reports through the bus service; other Wayland desktops tell nothing.
//
// The program makes its source with MakeFocusSource and hands ReportFocus calls to
// AsReported(source), which is null for a source that takes no reports.

#include <QDBusConnection>
#include <QString>
#include <filesystem>
#include <memory>

#include "desktop/FocusSource.h"

namespace vantrel {

class ReportedFocusSource;

struct DesktopSession {
    QString SessionType;     // XDG_SESSION_TYPE: "x11", "wayland", "tty" or empty
    QString WaylandDisplay;  // WAYLAND_DISPLAY
    QString X11Display;      // DISPLAY
    QString CurrentDesktop;  // XDG_CURRENT_DESKTOP, a colon-separated list ("ubuntu:GNOME")

    static DesktopSession FromEnvironment();
};

enum class FocusSourceKind { X11, KWin, GnomeShell, None };

struct FocusSourceChoice {
    FocusSourceKind Kind = FocusSourceKind::None;
    QString Missing;  // None: why no source fits
};

FocusSourceChoice ChooseFocusSource(const DesktopSession& session);

// dataDir holds the KWin script; bus is the session bus the compositor's script calls on.
std::unique_ptr<FocusSource> MakeFocusSource(const DesktopSession& session,
                                             const std::filesystem::path& dataDir,
                                             QDBusConnection bus);

// The source ReportFocus feeds, or null when the source reads the focus itself (or none).
ReportedFocusSource* AsReported(FocusSource* source);

// The desktop tells nothing: the status says why, and no focus ever changes.
class NoFocusSource : public FocusSource {
    Q_OBJECT

public:
    static constexpr const char* kName = "none";

    explicit NoFocusSource(QString missing, QObject* parent = nullptr)
        : FocusSource(parent), missing_(std::move(missing)) {}
    void Start() override {}
    FocusSourceStatus Status() const override { return {kName, false, missing_}; }

private:
    QString missing_;
};

}  // namespace vantrel
