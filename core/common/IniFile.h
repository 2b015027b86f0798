#pragma once

// One key read or written in an INI file, the file opened and released for each call as the
// settings have always been handled. Section and key names are compared without case.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel {

// The value of key in section, trimmed, or an empty string when the file or key is missing.
std::string ReadIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key);

// Every key of a section with its trimmed value, in file order.
std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::filesystem::path& file,
                                                                std::string_view section);

// Sets key in section, creating the file, section or key as needed; other content is kept.
// Returns false when the file cannot be written.
bool WriteIniString(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view value);

}  // namespace vantrel
