// Every caller that applies a profile goes through the session's one apply: busy from the first
// command to the last, as the window's Apply always was, and now vantrel-ctl's too.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <sstream>

#include "cli/CtlSession.h"
#include "support/MainWindowFixture.h"
#include "ui/ControlNames.h"
#include "ui/UserActions.h"

namespace vantrel {
namespace {

// Declared ahead because the two types need each other: ApplyCaller's functions take the fixture
// by reference, and the fixture names ApplyCaller as its parameter type.
class ApplyCallersTest;

struct ApplyCaller {
    const char* Name;
    // Builds the caller on the emulated mouse in the fixture's home; returns its session.
    std::function<Session&(ApplyCallersTest&)> Open;
    std::function<void(ApplyCallersTest&)> Apply;
};

class ApplyCallersTest : public test::MainWindowFixture,
                         public ::testing::WithParamInterface<ApplyCaller> {
public:
    // Null until OpenCtl() fills it, so RunApplyCommand(), which dereferences it, has to come
    // after OpenCtl().
    std::unique_ptr<CtlSession> ctl;
    std::ostringstream out;

    Session& OpenWindow() {
        Open();
        return *session;
    }
    Session& OpenCtl() {
        CtlOptions options;
        options.Simulate = true;
        ctl = std::make_unique<CtlSession>(options, AppPaths{VANTREL_BUILD_DIR, home.Path()});
        return ctl->Program;
    }
    void ClickApply() { test::Click(*form->MainSkin(), control::kApply); }
    void RunApplyCommand() { ApplyCommand(*ctl, {"2"}, out); }
};

TEST_P(ApplyCallersTest, TheProfileIsBusyFromTheFirstCommandToTheLast) {
    Session& s = GetParam().Open(*this);
    QSignalSpy busy(&s.Link(), &DeviceLink::BusyChanged);
    bool bankBusyWhileSending = false;
    // The bank's flag is read at the moment the link turns busy. Once Apply() has returned the
    // flag is down again, so a check made afterwards could not tell whether it was ever up.
    QObject::connect(&s.Link(), &DeviceLink::BusyChanged, [&](bool sending) {
        if (sending) {
            bankBusyWhileSending = s.Bank().Busy;
        }
    });
    GetParam().Apply(*this);
    // One signal up and one down for the whole apply. A caller that let the link go between two
    // bursts of commands would give four.
    ASSERT_EQ(busy.count(), 2) << out.str();
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_TRUE(bankBusyWhileSending) << "a level reported mid-apply must not change the profile";
    EXPECT_FALSE(s.Bank().Busy) << "cleared once the apply is through";
    // Proves that commands reached the emulated mouse, so the test can't pass on busy signals
    // alone.
    EXPECT_GT(s.Emulated()->Mouse().State().CommandsReceived, 0);
}

INSTANTIATE_TEST_SUITE_P(BothCallers, ApplyCallersTest,
                         ::testing::Values(ApplyCaller{"Window", &ApplyCallersTest::OpenWindow,
                                                       &ApplyCallersTest::ClickApply},
                                           ApplyCaller{"Ctl", &ApplyCallersTest::OpenCtl,
                                                       &ApplyCallersTest::RunApplyCommand}),
                         [](const ::testing::TestParamInfo<ApplyCaller>& info) {
                             // The name ends the test's full name, as in
                             // BothCallers/ApplyCallersTest.TheProfileIsBusyFromTheFirstCommandToTheLast/Ctl,
                             // so it must be unique and free of spaces and punctuation.
                             return info.param.Name;
                         });

}  // namespace
}  // namespace vantrel
