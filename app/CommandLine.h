#pragma once

// The program's command line: our own options first (--home DIR, --simulate[=SOCKET], --version,
// --help), then at most the one word "Destroy" or "Hide", exactly as written.

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct CommandLine {
    std::optional<std::string> Home;
    bool Simulate = false;
    std::string SimulatorSocket;
    bool Version = false;
    bool Help = false;
    bool Destroy = false;  // end the running instance
    bool Hide = false;     // start in the tray even when the mouse is found
    std::string Error;     // a malformed option
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vantrel
