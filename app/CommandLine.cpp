#include "app/CommandLine.h"

namespace vantrel {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--home") {
            if (i + 1 >= args.size()) {
                line.Error = "--home needs a folder";
                return line;
            }
            line.Home = args[++i];
        } else if (a.starts_with("--home=")) {
            line.Home = a.substr(7);
        } else if (a == "--simulate") {
            line.Simulate = true;
        } else if (a.starts_with("--simulate=")) {
            line.Simulate = true;
            line.SimulatorSocket = a.substr(11);
        } else if (a == "--version") {
            line.Version = true;
        } else if (a == "--help" || a == "-h") {
            line.Help = true;
        } else if (a.starts_with("-")) {
            words.push_back(a);  // not ours: counts as a word, as any other argument would
        } else {
            words.push_back(a);
        }
    }
    // Only a single remaining word counts; any other number of words is ignored.
    if (words.size() == 1) {
        line.Destroy = words[0] == "Destroy";
        line.Hide = !line.Destroy && words[0] == "Hide";
    }
    return line;
}

}  // namespace vantrel
