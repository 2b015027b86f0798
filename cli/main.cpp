/*
 * Hands the arguments after the program name, both output streams and the environment to RunCtl,
 * whose result becomes the exit status.
 */
#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CtlCommands.h"
#include "core/settings/AppPaths.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    const vantrel::CtlEnvironment env{vantrel::ExecutableDir(),
                                      vantrel::UserEnvironment::FromProcess()};
    return vantrel::RunCtl(args, std::cout, std::cerr, env);
}
