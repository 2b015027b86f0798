/*
 * Each call loads the whole file into a fresh CSimpleIniA and keeps nothing afterwards, so the
 * file on disk is the only shared state. Reads look the key up in that copy and strip quotes; a
 * write changes one key in it and hands the complete text to AtomicWriteFile.
 */
#include "core/common/IniFile.h"

#include <SimpleIni.h>

#include "core/common/FileIo.h"

namespace vantrel {

namespace {

// Settings files are a few hundred bytes; anything far larger is not ours to parse whole.
constexpr std::size_t kMaxIniBytes = 1 << 20;

void LoadIni(CSimpleIniA& ini, const std::filesystem::path& file) {
    ini.SetUnicode(true);
    // When a key is repeated within a section, the last value in the file wins.
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    // A missing file leaves ini empty: reads then give empty strings, and WriteIniString builds a
    // new file.
    if (const auto bytes = ReadFileBytes(file, kMaxIniBytes)) {
        ini.LoadData(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    }
}

// A value written in matching double quotes stands for the text between them.
std::string Unquote(std::string value) {
    // A lone quote is both front and back, so the length check keeps it unchanged. Only the outer
    // pair goes: ""a"" becomes "a".
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::string ReadIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key) {
    CSimpleIniA ini;
    LoadIni(ini, file);
    const char* value = ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), "");
    return Unquote(value != nullptr ? value : "");
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::filesystem::path& file,
                                                                std::string_view section) {
    CSimpleIniA ini;
    LoadIni(ini, file);
    CSimpleIniA::TNamesDepend keys;
    const std::string name(section);
    ini.GetAllKeys(name.c_str(), keys);
    // GetAllKeys returns keys sorted by name; this restores file order.
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& key : keys) {
        const char* value = ini.GetValue(name.c_str(), key.pItem, "");
        entries.emplace_back(key.pItem, Unquote(value != nullptr ? value : ""));
    }
    return entries;
}

bool WriteIniString(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view value) {
    CSimpleIniA ini;
    LoadIni(ini, file);
    if (ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                     std::string(value).c_str()) < 0) {
        return false;
    }
    std::string text;
    if (ini.Save(text) < 0) {
        return false;
    }
    return AtomicWriteFile(file, text);
}

}  // namespace vantrel
