#pragma once

// The whole program in process on the emulated mouse (see EmulatedProgram), controls clicked by
// name.

#include <gtest/gtest.h>

#include "core/common/IniFile.h"
#include "support/EmulatedProgram.h"

namespace vantrel::test {

class MainWindowFixture : public ::testing::Test, protected EmulatedProgram {
protected:
    void Open(bool showOnArrival = true) { ASSERT_TRUE(Start(showOnArrival)); }
    std::string Setting(const std::string& key) {
        return ReadIniString(home / "config.ini", "Setting", key);
    }
    int Commands() { return emulated->Mouse().State().CommandsReceived; }
};

}  // namespace vantrel::test
