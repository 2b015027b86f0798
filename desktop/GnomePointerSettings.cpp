// The desktop's pointer settings through GSettings: GNOME's mouse schema where it is installed.
// Wheel lines and pointer trails have no setting there; they are kept in the profile only.
// GIO is opened by name rather than linked: it brings a dozen libraries the tray never needs.

#include "desktop/GnomePointerSettings.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <QLoggingCategory>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace vantrel {

namespace {

// Off by default; QT_LOGGING_RULES="vantrel.pointer.debug=true" turns it on.
Q_LOGGING_CATEGORY(lcPointer, "vantrel.pointer", QtWarningMsg)

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
constexpr double kSpeedLow = 1, kSpeedMiddle = 10, kSpeedHigh = 20;

// 1 <-> -1.0, 10 <-> 0.0, 20 <-> 1.0, linear between.
double ToGnomeSpeed(int speed) {
    // Each half has its own slope, 9 steps below the middle and 10 above: 5 gives -5/9, about
    // -0.56, and 15 gives 0.5. The constants are doubles, so the division keeps its fraction.
    return speed <= kSpeedMiddle ? (speed - kSpeedMiddle) / (kSpeedMiddle - kSpeedLow)
                                 : (speed - kSpeedMiddle) / (kSpeedHigh - kSpeedMiddle);
}
// Rounds to the nearest step, so a speed that went through ToGnomeSpeed comes back unchanged:
// -0.5556 gives 10 - 5.0004 and thus 5, and 0.33 gives 13.3 and thus 13. Cutting off the fraction
// would lose a step here and there.
int FromGnomeSpeed(double value) {
    return static_cast<int>(std::lround(value <= 0
                                            ? kSpeedMiddle + value * (kSpeedMiddle - kSpeedLow)
                                            : kSpeedMiddle + value * (kSpeedHigh - kSpeedMiddle)));
}

// The calls used, resolved from the library once it is open.
struct GioCalls {
    // decltype uses the GIO headers only for the exact function types, so nothing here makes the
    // linker need the library.
    decltype(&g_settings_schema_source_get_default) SchemaSourceDefault;
    decltype(&g_settings_schema_source_lookup) SchemaLookup;
    decltype(&g_settings_schema_has_key) SchemaHasKey;
    decltype(&g_settings_schema_unref) SchemaUnref;
    decltype(&g_settings_new) New;
    decltype(&g_settings_get_string) GetString;
    decltype(&g_settings_set_string) SetString;
    decltype(&g_settings_get_double) GetDouble;
    decltype(&g_settings_set_double) SetDouble;
    decltype(&g_settings_get_int) GetInt;
    decltype(&g_settings_set_int) SetInt;
    decltype(&g_settings_sync) Sync;
    decltype(&g_object_unref) ObjectUnref;
    decltype(&g_free) Free;
};

// The pointer type is taken from the member passed in, so the cast matches that member's
// declaration. On failure the member is left null.
template <typename Function>
bool Resolve(void* library, const char* name, Function& call) {
    call = reinterpret_cast<Function>(dlsym(library, name));
    if (call == nullptr) {
        qCDebug(lcPointer) << "GIO lacks" << name;
    }
    return call != nullptr;
}

// Stops at the first missing name and leaves the later members null, so the table may be used only
// when this and ResolveSettingsCalls both return true.
bool ResolveSchemaCalls(void* library, GioCalls& c) {
    return Resolve(library, "g_settings_schema_source_get_default", c.SchemaSourceDefault) &&
           Resolve(library, "g_settings_schema_source_lookup", c.SchemaLookup) &&
           Resolve(library, "g_settings_schema_has_key", c.SchemaHasKey) &&
           Resolve(library, "g_settings_schema_unref", c.SchemaUnref);
}

bool ResolveSettingsCalls(void* library, GioCalls& c) {
    return Resolve(library, "g_settings_new", c.New) &&
           Resolve(library, "g_settings_get_string", c.GetString) &&
           Resolve(library, "g_settings_set_string", c.SetString) &&
           Resolve(library, "g_settings_get_double", c.GetDouble) &&
           Resolve(library, "g_settings_set_double", c.SetDouble) &&
           Resolve(library, "g_settings_get_int", c.GetInt) &&
           Resolve(library, "g_settings_set_int", c.SetInt) &&
           Resolve(library, "g_settings_sync", c.Sync) &&
           Resolve(library, "g_object_unref", c.ObjectUnref) && Resolve(library, "g_free", c.Free);
}

// The library is never closed: GLib's types and threads outlive any one use of them.
std::optional<GioCalls> LoadGio(const std::string& name) {
    // RTLD_NOW makes a library with unresolved symbols fail here, where it can be handled, instead
    // of at some later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
    // afterwards.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        qCDebug(lcPointer) << "no GIO:" << dlerror();
        return std::nullopt;
    }
    GioCalls calls{};
    if (!ResolveSchemaCalls(library, calls) || !ResolveSettingsCalls(library, calls)) {
        return std::nullopt;
    }
    return calls;
}

// Stands in where the desktop offers no settings: reads give no value and writes do nothing, so
// callers need no special case. GnomeSettings derives from it to inherit that answer for wheel
// lines and trails.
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

// Owns one reference to the GSettings object and drops it in the destructor. Copying is disabled
// because two owners would release the same reference twice.
class GnomeSettings : public NoDesktopSettings {
public:
    GnomeSettings(const GioCalls& gio, GSettings* settings) : gio_(gio), settings_(settings) {}
    ~GnomeSettings() override { gio_.ObjectUnref(settings_); }
    GnomeSettings(const GnomeSettings&) = delete;
    GnomeSettings& operator=(const GnomeSettings&) = delete;

    std::optional<std::array<int, 3>> ReadAcceleration() override {
        // g_settings_get_string returns a newly allocated string, so it is compared first and then
        // freed with GLib's own g_free.
        gchar* profile = gio_.GetString(settings_, "accel-profile");
        const bool flat = profile != nullptr && std::strcmp(profile, "flat") == 0;
        gio_.Free(profile);
        // Only the third value carries information here: 0 for "flat", 1 for any other profile.
        // The first two have no counterpart in the schema and are fixed at 0.
        return std::array<int, 3>{0, 0, flat ? 0 : 1};
    }
    void WriteAcceleration(const std::array<int, 3>& values) override {
        // Writing back what was read can change the stored name: "adaptive" reads as 1 and is
        // written as "default".
        gio_.SetString(settings_, "accel-profile", values[2] != 0 ? "default" : "flat");
        // GSettings queues its writes; the sync waits until they have reached the backend, so the
        // value is not lost if the program ends right after. The other setters do the same.
        gio_.Sync();
    }
    std::optional<int> ReadSpeed() override {
        return FromGnomeSpeed(gio_.GetDouble(settings_, "speed"));
    }
    void WriteSpeed(int speed) override {
        gio_.SetDouble(settings_, "speed", ToGnomeSpeed(speed));
        gio_.Sync();
    }
    std::optional<int> ReadDoubleClickTime() override {
        return gio_.GetInt(settings_, "double-click");
    }
    void WriteDoubleClickTime(int milliseconds) override {
        gio_.SetInt(settings_, "double-click", milliseconds);
        gio_.Sync();
    }

private:
    // A copy, because the table it comes from is a local of OpenDesktopSettings.
    GioCalls gio_;
    GSettings* settings_;
};

// GSettings starts its worker threads and a bus connection when it is first asked: a program
// that sits in the tray never asks.
class FirstUseSettings : public PointerSettingsBackend {
public:
    // Only stores the library name; nothing is opened until one of the methods below calls Real.
    explicit FirstUseSettings(std::string gioLibrary) : gioLibrary_(std::move(gioLibrary)) {}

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
    std::string gioLibrary_;
    // Null until the first use. Afterwards the same backend is kept, also when it is
    // NoDesktopSettings, so a failed load is not tried again.
    std::unique_ptr<PointerSettingsBackend> real_;
};

// Checks the library, the schema and its keys in that order before creating the settings object.
// g_settings_new aborts the process on a schema that is not installed, and so does reading a key
// the schema lacks, so neither can be tried and handled as an error.
std::unique_ptr<PointerSettingsBackend> OpenDesktopSettings(const std::string& gioLibrary) {
    const std::optional<GioCalls> gio = LoadGio(gioLibrary);
    if (!gio) {
        return std::make_unique<NoDesktopSettings>();
    }
    // Null when no schemas are installed at all. The source is borrowed from GIO and is not
    // released here.
    GSettingsSchemaSource* source = gio->SchemaSourceDefault();
    // TRUE also searches the parent sources, so a schema installed system-wide is found when the
    // user has a schema directory too. A schema that is found comes with a reference that must be
    // released.
    GSettingsSchema* schema =
        source != nullptr ? gio->SchemaLookup(source, kSchema, TRUE) : nullptr;
    if (schema == nullptr) {
        qCDebug(lcPointer) << "no schema" << kSchema;
        return std::make_unique<NoDesktopSettings>();
    }
    // The three keys GnomeSettings reads and writes; a new key used there has to be added here as
    // well.
    const bool complete = gio->SchemaHasKey(schema, "speed") &&
                          gio->SchemaHasKey(schema, "accel-profile") &&
                          gio->SchemaHasKey(schema, "double-click");
    // Released after the last key check and before the branch, so both outcomes give the reference
    // back.
    gio->SchemaUnref(schema);
    if (!complete) {
        qCDebug(lcPointer) << "schema" << kSchema << "lacks a key";
        return std::make_unique<NoDesktopSettings>();
    }
    // The new object's reference passes to GnomeSettings, which releases it.
    return std::make_unique<GnomeSettings>(*gio, gio->New(kSchema));
}

// Defined down here because it needs OpenDesktopSettings. The test takes no lock, so a backend
// object belongs to one thread at a time.
PointerSettingsBackend& FirstUseSettings::Real() {
    if (!real_) {
        real_ = OpenDesktopSettings(gioLibrary_);
    }
    return *real_;
}

}  // namespace

// Returns at once without touching GIO; a library name that cannot be opened shows only later, as
// reads without a value.
std::unique_ptr<PointerSettingsBackend> MakeGnomePointerSettings(std::string gioLibrary) {
    return std::make_unique<FirstUseSettings>(std::move(gioLibrary));
}

std::unique_ptr<PointerSettingsBackend> MakeDesktopPointerSettings() {
    return MakeGnomePointerSettings(kGioLibrary);
}

}  // namespace vantrel
