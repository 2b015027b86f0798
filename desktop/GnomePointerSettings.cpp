// The desktop's pointer settings through GSettings: GNOME's mouse schema where it is installed.
// Wheel lines and pointer trails have no setting there; they are kept in the profile only.

#include <gio/gio.h>

#include <cmath>

#include "desktop/PointerSettings.h"

namespace vantrel {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
constexpr double kSpeedLow = 1, kSpeedMiddle = 10, kSpeedHigh = 20;

// 1 <-> -1.0, 10 <-> 0.0, 20 <-> 1.0, linear between.
double ToGnomeSpeed(int speed) {
    return speed <= kSpeedMiddle ? (speed - kSpeedMiddle) / (kSpeedMiddle - kSpeedLow)
                                 : (speed - kSpeedMiddle) / (kSpeedHigh - kSpeedMiddle);
}
int FromGnomeSpeed(double value) {
    return static_cast<int>(std::lround(value <= 0
                                            ? kSpeedMiddle + value * (kSpeedMiddle - kSpeedLow)
                                            : kSpeedMiddle + value * (kSpeedHigh - kSpeedMiddle)));
}

class NoDesktopSettings : public PointerSettingsBackend {
public:
    std::optional<std::array<int, 3>> ReadAcceleration() override { return std::nullopt; }
    void WriteAcceleration(const std::array<int, 3>&) override {}
    std::optional<int> ReadSpeed() override { return std::nullopt; }
    void WriteSpeed(int) override {}
    std::optional<int> ReadWheelLines() override { return std::nullopt; }
    void WriteWheelLines(int) override {}
    std::optional<int> ReadTrails() override { return std::nullopt; }
    void WriteTrails(int) override {}
    std::optional<int> ReadDoubleClickTime() override { return std::nullopt; }
    void WriteDoubleClickTime(int) override {}
};

class GnomeSettings : public NoDesktopSettings {
public:
    explicit GnomeSettings(GSettings* settings) : settings_(settings) {}
    ~GnomeSettings() override { g_object_unref(settings_); }

    std::optional<std::array<int, 3>> ReadAcceleration() override {
        gchar* profile = g_settings_get_string(settings_, "accel-profile");
        const bool flat = g_strcmp0(profile, "flat") == 0;
        g_free(profile);
        return std::array<int, 3>{0, 0, flat ? 0 : 1};
    }
    void WriteAcceleration(const std::array<int, 3>& values) override {
        g_settings_set_string(settings_, "accel-profile", values[2] != 0 ? "default" : "flat");
        g_settings_sync();
    }
    std::optional<int> ReadSpeed() override {
        return FromGnomeSpeed(g_settings_get_double(settings_, "speed"));
    }
    void WriteSpeed(int speed) override {
        g_settings_set_double(settings_, "speed", ToGnomeSpeed(speed));
        g_settings_sync();
    }
    std::optional<int> ReadDoubleClickTime() override {
        return g_settings_get_int(settings_, "double-click");
    }
    void WriteDoubleClickTime(int milliseconds) override {
        g_settings_set_int(settings_, "double-click", milliseconds);
        g_settings_sync();
    }

private:
    GSettings* settings_;
};

// GSettings starts its worker threads and a bus connection when it is first asked: a program
// that sits in the tray never asks.
class FirstUseSettings : public PointerSettingsBackend {
public:
    std::optional<std::array<int, 3>> ReadAcceleration() override {
        return Real().ReadAcceleration();
    }
    void WriteAcceleration(const std::array<int, 3>& values) override {
        Real().WriteAcceleration(values);
    }
    std::optional<int> ReadSpeed() override { return Real().ReadSpeed(); }
    void WriteSpeed(int speed) override { Real().WriteSpeed(speed); }
    std::optional<int> ReadWheelLines() override { return Real().ReadWheelLines(); }
    void WriteWheelLines(int lines) override { Real().WriteWheelLines(lines); }
    std::optional<int> ReadTrails() override { return Real().ReadTrails(); }
    void WriteTrails(int trails) override { Real().WriteTrails(trails); }
    std::optional<int> ReadDoubleClickTime() override { return Real().ReadDoubleClickTime(); }
    void WriteDoubleClickTime(int milliseconds) override {
        Real().WriteDoubleClickTime(milliseconds);
    }

private:
    PointerSettingsBackend& Real();
    std::unique_ptr<PointerSettingsBackend> real_;
};

std::unique_ptr<PointerSettingsBackend> OpenDesktopSettings() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source != nullptr ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (schema == nullptr) {
        return std::make_unique<NoDesktopSettings>();
    }
    const bool complete = g_settings_schema_has_key(schema, "speed") &&
                          g_settings_schema_has_key(schema, "accel-profile") &&
                          g_settings_schema_has_key(schema, "double-click");
    g_settings_schema_unref(schema);
    if (!complete) {
        return std::make_unique<NoDesktopSettings>();
    }
    return std::make_unique<GnomeSettings>(g_settings_new(kSchema));
}

PointerSettingsBackend& FirstUseSettings::Real() {
    if (!real_) {
        real_ = OpenDesktopSettings();
    }
    return *real_;
}

}  // namespace

std::unique_ptr<PointerSettingsBackend> MakeDesktopPointerSettings() {
    return std::make_unique<FirstUseSettings>();
}

}  // namespace vantrel
