#pragma once

// GNOME's pointer settings through GSettings, with GIO loaded by name on first use: a program
// that sits in the tray never pays for loading it.

#include <memory>
#include <string>

#include "desktop/PointerSettings.h"

namespace vantrel {

inline constexpr const char* kGioLibrary = "libgio-2.0.so.0";

// Reads and writes nothing when gioLibrary, one of its calls or GNOME's mouse schema is missing.
std::unique_ptr<PointerSettingsBackend> MakeGnomePointerSettings(std::string gioLibrary);

}  // namespace vantrel
