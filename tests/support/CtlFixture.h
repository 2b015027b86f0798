#pragma once

// Runs vantrel-ctl in process with a temporary home and captures what it prints.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CtlCommands.h"
#include "support/TempDir.h"

namespace vantrel::test {

class CtlFixture : public ::testing::Test {
protected:
    TempDir home;
    TempDir exe;
    std::string out;
    std::string err;
    UserEnvironment user;

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", home.Path().string()});
        std::ostringstream o, e;
        const int code = RunCtl(args, o, e, {exe.Path(), user});
        out = o.str();
        err = e.str();
        return code;
    }
    std::filesystem::path Pro(int number) const {
        return home / ("config/Default" + std::to_string(number) + ".pro");
    }
};

}  // namespace vantrel::test
