/*
 * Gives a test its own folder under the system's temporary directory, with helpers that read and
 * write whole files. The folder lives as long as its TempDir, so that object must outlive whatever
 * uses the files. Files are opened in binary mode, so bytes and line ends come back as written.
 */
#pragma once

// A fresh folder per test, removed afterwards.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vantrel::test {

class TempDir {
public:
    // Only a folder this call creates is taken: one that exists may be another test's.
    TempDir() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        // A folder that already exists makes create_directory return false and another number is
        // drawn; a real error throws, so it cannot loop for ever.
        do {
            path_ = base / ("vantrel-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        // With an error code a failed removal does not throw, which would end the program from a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would share one folder, and the first destroyed would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed when this statement ends, so the next reader sees the
    // whole text.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    // Conversion wraps modulo 256, so a char of -1 becomes 0xFF.
    return {text.begin(), text.end()};
}

// The names in folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantrel::test
