/*
 * Starts the program at login through a desktop entry in the user's autostart folder.
 * AutostartExec builds the command, SetAutostart writes it into the entry or deletes the file, and
 * AutostartEnabled reads the state back from that file, so no separate setting is kept. Paths in
 * the command pass through ExecArgument, whose escaping steps must keep their order.
 */
#include "core/settings/Autostart.h"

#include <fstream>
#include <sstream>

#include "core/common/FileIo.h"

namespace vantrel {

namespace {

constexpr std::string_view kProgramName = "vantrel";
constexpr std::string_view kHideArgument = "Hide";
constexpr std::string_view kHomeOption = "--home";
constexpr std::string_view kReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// The first file named name in the PATH folders.
std::optional<std::filesystem::path> FindOnPath(std::string_view name,
                                                const std::string& searchPath) {
    std::stringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry, which a shell takes as the working folder, is passed over.
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // A path that does not exist makes equivalent report an error, which counts as not the same
    // file.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// A key's value as the desktop entry's string escapes it.
std::string EscapeValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::filesystem::path AutostartFile(const UserEnvironment& env) {
    return UserConfigHome(env) / "autostart" / (std::string(kDesktopId) + ".desktop");
}

std::string ExecArgument(std::string_view argument) {
    std::string quoted;
    // An empty argument needs quotes as well, or it would vanish from the command line.
    if (argument.empty() || argument.find_first_of(kReservedCharacters) != std::string_view::npos) {
        quoted += '"';
        for (const char c : argument) {
            if (kEscapedInQuotes.find(c) != std::string_view::npos) {
                quoted += '\\';
            }
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    std::string fieldsEscaped;
    for (const char c : quoted) {
        fieldsEscaped += c;
        if (c == '%') {
            fieldsEscaped += '%';  // a lone % would start a field code
        }
    }
    // Last, because the desktop entry's string escapes are undone before the command is split into
    // arguments. So a$b becomes "a\$b" by quoting and "a\\$b" here, while 50% needs no quotes and
    // ends as 50%%.
    return EscapeValue(fieldsEscaped);
}

std::string AutostartExec(const std::filesystem::path& program,
                          const std::optional<std::filesystem::path>& home,
                          const std::optional<std::string>& searchPath) {
    // The bare name is used only when the first match on PATH is this very program. If another
    // copy comes first, the absolute path is written, so login starts the copy that was meant.
    const auto onPath = searchPath ? FindOnPath(kProgramName, *searchPath) : std::nullopt;
    std::string exec = onPath && SameFile(*onPath, program)
                           ? std::string(kProgramName)
                           : ExecArgument(std::filesystem::absolute(program).string());
    // Appended piece by piece: GCC 12 at -O3 warns falsely on " " + std::string&&.
    if (home) {
        // A relative home is made absolute, since the working folder at login need not be the
        // present one.
        exec.append(" ").append(kHomeOption).append(" ");
        exec.append(ExecArgument(std::filesystem::absolute(*home).string()));
    }
    exec.append(" ").append(kHideArgument);
    return exec;
}

bool AutostartEnabled(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Either line switches an entry off while its file remains, so the file's existence alone
        // does not mean on.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") {
            return false;
        }
    }
    return true;
}

bool SetAutostart(const std::filesystem::path& file, bool on, const std::string& exec) {
    std::error_code ec;
    if (!on) {
        // Removing a file that is not there is no error, so switching off twice succeeds.
        std::filesystem::remove(file, ec);
        return !ec;
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    // exec goes in unchanged and must already be escaped, as AutostartExec returns it; a raw line
    // break in it would start a new key.
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Vantrel\n"
        "Comment=Mouse settings and battery in the tray\n"
        "Exec=" +
        exec +
        "\n"
        "Icon=" +
        std::string(kDesktopId) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return AtomicWriteFile(file, entry);
}

}  // namespace vantrel
