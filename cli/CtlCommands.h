#pragma once

// The commands of vantrel-ctl, callable in process so tests drive them with their own streams.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings/AppPaths.h"

namespace vantrel {

struct CtlEnvironment {
    std::filesystem::path ExeDir;
    UserEnvironment User;
};

// Exit codes: 0 done, 1 the command failed (bad file, settings error), 2 bad usage.
constexpr int kCtlOk = 0;
constexpr int kCtlFailed = 1;
constexpr int kCtlUsage = 2;

int RunCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CtlEnvironment& env);

}  // namespace vantrel
