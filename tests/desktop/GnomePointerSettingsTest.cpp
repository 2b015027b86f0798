#include "desktop/GnomePointerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

// A library that cannot serve the settings must leave the desktop alone, as a missing schema
// does: nothing read, writes ignored.
struct UnusableGio {
    const char* Name;
    const char* Library;
};

void PrintTo(const UnusableGio& c, std::ostream* out) {
    *out << c.Name;
}

class GnomePointerSettingsWithoutGio : public ::testing::TestWithParam<UnusableGio> {};

TEST_P(GnomePointerSettingsWithoutGio, ReadsNothingAndWritesNothing) {
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    auto desktop = MakeGnomePointerSettings(GetParam().Library);
    desktop->WriteSpeed(15);
    desktop->WriteAcceleration({0, 0, 0});
    desktop->WriteDoubleClickTime(620);
    EXPECT_FALSE(desktop->ReadSpeed().has_value());
    EXPECT_FALSE(desktop->ReadAcceleration().has_value());
    EXPECT_FALSE(desktop->ReadDoubleClickTime().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, GnomePointerSettingsWithoutGio,
    ::testing::Values(UnusableGio{"NoSuchLibrary", "libvantrel-no-such-gio.so.0"},
                      // GLib is there wherever GIO could be, but has none of the settings calls.
                      UnusableGio{"LibraryWithoutTheCalls", "libglib-2.0.so.0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GnomePointerSettings, GioByItsNameGivesTheSchemasSettings) {
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    auto desktop = MakeGnomePointerSettings(kGioLibrary);
    if (!desktop->ReadSpeed()) {
        GTEST_SKIP() << "no GNOME mouse schema on this machine";
    }
    desktop->WriteSpeed(4);
    EXPECT_EQ(desktop->ReadSpeed(), 4);
    desktop->WriteDoubleClickTime(333);
    EXPECT_EQ(desktop->ReadDoubleClickTime(), 333);
}

}  // namespace
}  // namespace vantrel
