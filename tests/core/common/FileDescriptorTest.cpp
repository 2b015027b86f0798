/*
 * Checks that a FileDescriptor closes the number it owns once, and not after giving it away. Each
 * table row runs a small scenario against a RecordingCloser, and the list of closed numbers is
 * compared after the scenario's locals have been destroyed. The closer has to outlive the
 * descriptors, since their destructors call it. Two further tests cover the error a close returns
 * and a real pipe of the process.
 */
#include "core/common/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Stands for a seam: remembers every descriptor it is asked to close.
class RecordingCloser final : public DescriptorCloser {
public:
    // Only records the number and returns the chosen error, so made-up numbers never reach the
    // system.
    int CloseDescriptor(int fd) override {
        Closed.push_back(fd);
        return Error;
    }

    std::vector<int> Closed;
    int Error = 0;
};

// Numbers no real descriptor is asked about: only the recording closer sees them.
constexpr int kFirst = 7001;
constexpr int kSecond = 7002;

struct OwnershipCase {
    std::string Name;
    std::function<void(RecordingCloser&)> Run;
    // The order matters: it tells a close during an assignment or reset from a later one at scope
    // end.
    std::vector<int> Closed;  // in order, once the descriptors have left scope
};

const std::vector<OwnershipCase>& OwnershipCases() {
    static const std::vector<OwnershipCase> cases = {
        {"ClosedOnceWhenItsOwnerEnds",
         [](RecordingCloser& closer) { FileDescriptor fd(kFirst, closer); },
         {kFirst}},
        {"EmptyOrNegativeClosesNothing",
         [](RecordingCloser& closer) {
             FileDescriptor none(FileDescriptor::kNone, closer);
             // Any negative number counts as empty: -5 reads back as kNone and is not passed to
             // the closer.
             FileDescriptor negative(-5, closer);
             EXPECT_FALSE(negative.IsOpen());
             EXPECT_EQ(negative.Get(), FileDescriptor::kNone);
         },
         {}},
        {"MoveHandsItOnAndLeavesTheSourceEmpty",
         [](RecordingCloser& closer) {
             FileDescriptor source(kFirst, closer);
             FileDescriptor target(std::move(source));
             EXPECT_FALSE(source.IsOpen());
             EXPECT_EQ(target.Get(), kFirst);
         },
         {kFirst}},
        {"MoveAssignClosesWhatTheTargetHeldFirst",
         [](RecordingCloser& closer) {
             FileDescriptor source(kFirst, closer);
             FileDescriptor target(kSecond, closer);
             target = std::move(source);
             // Checked while both objects are alive: the assignment itself must close 7002. Number
             // 7001 follows only when target is destroyed, which gives {7002, 7001}.
             EXPECT_EQ(closer.Closed, std::vector<int>{kSecond});
             EXPECT_EQ(target.Get(), kFirst);
         },
         {kSecond, kFirst}},
        {"MoveAssignToItselfKeepsIt",
         [](RecordingCloser& closer) {
             FileDescriptor fd(kFirst, closer);
             // The alias makes source and target one object. An assignment that closed its old
             // number before taking the new one would close 7001 here and keep a dead number.
             FileDescriptor& same = fd;
             fd = std::move(same);
             EXPECT_EQ(fd.Get(), kFirst);
         },
         {kFirst}},
        {"ResetClosesTheOldAndHoldsTheNew",
         [](RecordingCloser& closer) {
             FileDescriptor fd(kFirst, closer);
             fd.Reset(kSecond);
             EXPECT_EQ(fd.Get(), kSecond);
         },
         {kFirst, kSecond}},
        {"ResetTwiceClosesOnce",
         [](RecordingCloser& closer) {
             FileDescriptor fd(kFirst, closer);
             fd.Reset();
             fd.Reset();
         },
         {kFirst}},
        {"ReleaseGivesItUpUnclosed",
         [](RecordingCloser& closer) {
             FileDescriptor fd(kFirst, closer);
             EXPECT_EQ(fd.Release(), kFirst);
             EXPECT_FALSE(fd.IsOpen());
         },
         {}},
    };
    return cases;
}

class FileDescriptorOwnership : public testing::TestWithParam<OwnershipCase> {};

TEST_P(FileDescriptorOwnership, ClosesEachDescriptorExactlyOnce) {
    RecordingCloser closer;
    // The scenario's descriptors are gone when Run returns, so closes made by destructors are
    // already in the list.
    GetParam().Run(closer);
    EXPECT_EQ(closer.Closed, GetParam().Closed);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDescriptorOwnership, testing::ValuesIn(OwnershipCases()),
                         [](const auto& info) { return info.param.Name; });

TEST(FileDescriptor, ResetReportsTheCloseErrorOfItsCloser) {
    RecordingCloser closer;
    closer.Error = EIO;
    FileDescriptor fd(kFirst, closer);
    // The number is given up even when closing it fails. The second Reset therefore returns 0
    // although Error is still EIO, and the list holds a single entry.
    EXPECT_EQ(fd.Reset(), EIO);
    EXPECT_EQ(fd.Reset(), 0);  // nothing held any more
    EXPECT_EQ(closer.Closed, std::vector<int>{kFirst});
}

bool IsOpenInProcess(int fd) {
    // F_GETFD only reads the descriptor's flags, so the probe changes nothing and fails on a
    // closed number.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesARealPipeWhenItsLastOwnerEnds) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe(ends.data()), 0);
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    FileDescriptor reader(readEnd);
    {
        FileDescriptor writer(writeEnd);
        FileDescriptor moved(std::move(writer));
        EXPECT_TRUE(IsOpenInProcess(writeEnd));
    }
    EXPECT_FALSE(IsOpenInProcess(writeEnd));
    char byte = 0;
    // A pipe reports end of file only when no write end is open; with one left, this read would
    // block.
    EXPECT_EQ(::read(reader.Get(), &byte, 1), 0);  // the writer is gone: end of file
    // After Release the reader no longer closes the number, so the test has to do it by hand.
    const int released = reader.Release();
    EXPECT_TRUE(IsOpenInProcess(released));
    ::close(released);
}

}  // namespace
}  // namespace vantrel
