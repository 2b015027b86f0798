/*
 * Runs a table of desktop sessions through the choice of a focus source. Each row goes first to
 * ChooseFocusSource, which must give the expected kind and the text of what is missing, and then
 * to MakeFocusSource, whose result must carry the matching name. Only the KWin and GNOME Shell
 * rows may yield a source that AsReported recognises.
 */
#include "desktop/FocusSources.h"

#include <gtest/gtest.h>

#include "desktop/ReportedFocusSource.h"

namespace vantrel {
namespace {

struct SessionCase {
    const char* Name;
    DesktopSession Session;
    FocusSourceKind Kind;
    const char* SourceName;
    // Left out of the rows that find a source, which makes it an empty string: those rows then
    // also check that nothing is reported missing.
    QString Missing;
};

void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << c.Name;
}

class FocusSourceChoiceTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(FocusSourceChoiceTest, FitsTheDesktopInUse) {
    const SessionCase& c = GetParam();
    const FocusSourceChoice choice = ChooseFocusSource(c.Session);
    EXPECT_EQ(choice.Kind, c.Kind);
    EXPECT_EQ(choice.Missing, c.Missing);
    // The source is built and asked for its name but not started, so neither a real data folder
    // nor a live bus is needed.
    const std::unique_ptr<FocusSource> source =
        MakeFocusSource(c.Session, "/nonexistent", QDBusConnection(QString()));
    EXPECT_EQ(source->Status().Name, c.SourceName);
    const bool reported = c.Kind == FocusSourceKind::KWin || c.Kind == FocusSourceKind::GnomeShell;
    EXPECT_EQ(AsReported(source.get()) != nullptr, reported);
}

const QString kNoSession =
    "there is no graphical session to watch (neither WAYLAND_DISPLAY nor DISPLAY is set)";

// The Wayland rows set an X display too, yet none of them gets the X11 source: ":0" counts only
// when no Wayland display is named.
INSTANTIATE_TEST_SUITE_P(
    Table, FocusSourceChoiceTest,
    ::testing::Values(
        SessionCase{"X11", {"x11", "", ":0", "GNOME"}, FocusSourceKind::X11, "x11"},
        SessionCase{"X11WithoutSessionType", {"", "", ":1", "XFCE"}, FocusSourceKind::X11, "x11"},
        SessionCase{
            "KdeWayland", {"wayland", "wayland-0", ":0", "KDE"}, FocusSourceKind::KWin, "kwin"},
        SessionCase{"GnomeWayland",
                    {"wayland", "wayland-0", ":0", "ubuntu:GNOME"},
                    FocusSourceKind::GnomeShell,
                    "gnome-shell"},
        SessionCase{"WaylandWithoutSessionType",
                    {"", "wayland-0", ":0", "KDE"},
                    FocusSourceKind::KWin,
                    "kwin"},
        SessionCase{"OtherWayland",
                    {"wayland", "wayland-1", ":0", "sway"},
                    FocusSourceKind::None,
                    "none",
                    "this Wayland desktop (XDG_CURRENT_DESKTOP=sway) does not tell other programs "
                    "which window has focus; the profile follows applications on X11, on KDE "
                    "Plasma and on GNOME"},
        SessionCase{"Tty", {"tty", "", "", ""}, FocusSourceKind::None, "none", kNoSession},
        SessionCase{"Nothing", {}, FocusSourceKind::None, "none", kNoSession}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vantrel
