// config.ini and currentDpi.ini as start-up reads them. The input is config.ini up to its first
// NUL byte and currentDpi.ini after it; without a NUL there is no currentDpi.ini.

#include <algorithm>
#include <cstdint>

#include "core/settings/Settings.h"
#include "fuzz/FuzzScratch.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const fuzz::FuzzScratch scratch;
    const SettingsFiles files = SettingsFiles::In(scratch.Path(), scratch.Path());
    const uint8_t* end = data + size;
    const uint8_t* split = std::find(data, end, uint8_t{0});
    scratch.Write("config.ini", data, static_cast<std::size_t>(split - data));
    std::error_code ec;
    std::filesystem::remove(files.CurrentDpiIni, ec);
    if (split != end) {
        scratch.Write("currentDpi.ini", split + 1, static_cast<std::size_t>(end - split - 1));
    }
    AppSettings settings;
    ProfileIndexes indexes;
    try {
        LoadSettings(files, settings, indexes);
        LoadActiveCpiLevel(files, settings);
    } catch (const SettingsError&) {
        // A value that is no integer: start-up shows it and stops.
    }
    return 0;
}
