// vantrel-firmware as a program: wrong command lines and nodes it cannot use end with one line
// on stderr and status 1; a good one says "ready" once the gadget is bound and lets it go again
// when it is told to end.

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kProgramWithinMs = 10000;
constexpr int kFailure = 1;
constexpr const char* kUdc = "dummy_udc.0";

struct Outcome {
    int Status = -1;
    QString Out;
    QString Err;
};

class FirmwareProgramTest : public ::testing::Test {
protected:
    test::TempDir dir;

    void SetUp() override {
        // A fifo opened read-write neither blocks nor reads as closed: a quiet stand-in node.
        ASSERT_EQ(::mkfifo((dir / "hidg0").c_str(), S_IRUSR | S_IWUSR), 0);
        test::WriteText(dir / "UDC", "");
    }
    // "@name" stands for that file of the test's folder.
    QStringList Expand(const QStringList& args) const {
        QStringList expanded;
        for (const QString& arg : args) {
            expanded << (arg.startsWith('@')
                             ? QString::fromStdString((dir / arg.mid(1).toStdString()).string())
                             : arg);
        }
        return expanded;
    }
    Outcome Run(const QStringList& args) const {
        QProcess program;
        program.start(VANTREL_FIRMWARE_PROGRAM, Expand(args));
        program.waitForFinished(kProgramWithinMs);
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardOutput()),
                QString::fromUtf8(program.readAllStandardError())};
    }
};

TEST_F(FirmwareProgramTest, EndsWithOneLineAndStatusOneWhenItCannotStart) {
    const QStringList gadget = {"--gadget", "@hidg0", "--udc-file", "@UDC", "--udc", kUdc};
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, "--gadget"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--gadget", "@hidg0"}, "--udc-file"},
        {{"--gadget", "@hidg0", "--uhid"}, "either"},
        {gadget + QStringList{"--vid", "xyz"}, "xyz"},
        {gadget + QStringList{"--pid", "10000"}, "10000"},
        {gadget + QStringList{"--latency", "-3"}, "-3"},
        {gadget + QStringList{"--control"}, "--control"},
        {{"--gadget", "@missing", "--udc-file", "@UDC", "--udc", kUdc}, "missing"},
        {{"--gadget", "@hidg0", "--udc-file", "@none/UDC", "--udc", kUdc}, "UDC"},
        {{"--uhid", "@missing"}, "missing"},
        {gadget + QStringList{"--control", "@none/socket"}, "socket"},
    };
    for (const auto& [args, mentioned] : cases) {
        const Outcome outcome = Run(args);
        const QString line = outcome.Err.trimmed();
        EXPECT_EQ(outcome.Status, kFailure) << args.join(' ').toStdString();
        EXPECT_TRUE(line.startsWith("vantrel-firmware: ")) << line.toStdString();
        EXPECT_FALSE(line.contains('\n')) << "one line: " << line.toStdString();
        EXPECT_TRUE(line.contains(mentioned)) << line.toStdString();
        EXPECT_TRUE(outcome.Out.isEmpty()) << "never ready: " << outcome.Out.toStdString();
    }
    // A node that is not there once the gadget is bound lets the gadget go again.
    const std::string udc = test::ReadText(dir / "UDC");
    EXPECT_TRUE(udc == "" || udc == "\n") << "no failed start leaves the gadget bound: " << udc;
}

TEST_F(FirmwareProgramTest, SaysReadyOnceBoundAndLetsTheGadgetGoWhenTerminated) {
    QProcess program;
    program.start(VANTREL_FIRMWARE_PROGRAM,
                  Expand({"--gadget", "@hidg0", "--udc-file", "@UDC", "--udc", kUdc}));
    ASSERT_TRUE(program.waitForReadyRead(kProgramWithinMs));
    EXPECT_EQ(program.readAllStandardOutput(), "ready\n");
    EXPECT_EQ(test::ReadText(dir / "UDC"), std::string(kUdc) + "\n");
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kProgramWithinMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(test::ReadText(dir / "UDC"), "\n");
}

TEST_F(FirmwareProgramTest, PrintsItsUsageOnRequest) {
    const Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_TRUE(outcome.Out.contains("--uhid"));
}

}  // namespace
}  // namespace vantrel
