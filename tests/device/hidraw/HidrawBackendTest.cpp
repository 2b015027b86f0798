/*
 * Tests the hidraw backend against scripted system calls, so no device is needed. FakeSystemCalls
 * answers open, read and write from queues and records descriptors, paths and bytes. The backend
 * watches a real eventfd in place of the node, which lets the Qt event loop drive its reads as it
 * would with a device. A read test fills the script after OpenNode and runs RunBatch, then
 * compares the emitted reports, the loss signal and the recorded calls. Write tests call the
 * backend directly.
 */
#include "device/hidraw/HidrawBackend.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using Bytes = std::vector<uint8_t>;

// The path need not exist: the fake records it and opens an eventfd instead.
constexpr const char* kNodePath = "/dev/hidraw-test";
constexpr int kSucceeds = 0;
// Idle passes of the event loop after a batch, long enough for a stray notice to arrive.
constexpr int kSettlePasses = 5;
// A zero inside the report catches any copy that stops at the first zero byte.
const Bytes kReport = {0x05, 0x00, 0xB2, 0x01, 0x09, 0x00, 0x04};
// HidrawBackend::Write returns an int, so the expected size is kept as one to avoid comparing
// signed with unsigned.
const int kWhole = static_cast<int>(kReport.size());

// One scripted read: bytes, an errno, or end of file (neither).
struct ReadStep {
    Bytes Data;
    // A non-zero errno takes precedence over Data. With 0 and no data the read returns 0 bytes,
    // which is end of file.
    int Error = 0;
};

ReadStep Report(Bytes data) {
    return {std::move(data), 0};
}
ReadStep Fails(int error) {
    return {{}, error};
}
ReadStep EndOfFile() {
    return {};
}

CallResult Wrote(std::size_t count) {
    return {static_cast<ssize_t>(count), 0};
}
CallResult WriteFails(int error) {
    return {-1, error};
}

// Answers each call from its own script and records what it was asked. A successful open
// hands out a real eventfd so the backend's notifier has something to watch; Ring makes it
// readable and every read drains it, so one ring drives exactly one batch.
class FakeSystemCalls final : public SystemCalls {
public:
    std::deque<int> OpenErrors;     // kSucceeds or an errno; empty means succeed
    std::deque<ReadStep> Reads;     // empty means EAGAIN, counted as an over-read
    std::deque<CallResult> Writes;  // empty means the whole report is taken

    std::vector<std::string> OpenedPaths;
    std::vector<int> OpenFlags;
    // Descriptors given out and closed are kept in order, so tests can compare them with what the
    // backend used and the destructor can find those still open.
    std::vector<int> HandedOut;
    std::vector<int> Closed;
    std::vector<int> ReadFds;
    int OverReads = 0;
    std::vector<Bytes> Written;
    std::vector<int> WriteFds;

    // Closes what the backend left open, so a failing test does not leak descriptors into the next
    // one.
    ~FakeSystemCalls() override {
        for (int fd : HandedOut) {
            if (std::find(Closed.begin(), Closed.end(), fd) == Closed.end()) {
                ::close(fd);
            }
        }
    }

    CallResult Open(const char* path, int flags) override {
        OpenedPaths.emplace_back(path);
        OpenFlags.push_back(flags);
        const int error = Pop(OpenErrors, kSucceeds);
        if (error != kSucceeds) {
            return {-1, error};
        }
        // It must not block: Read drains the descriptor even when nobody has rung it, as when
        // ReadArrived is called directly, and a blocking read would hang there.
        const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        HandedOut.push_back(fd);
        return {fd, 0};
    }

    CallResult Read(int fd, void* buffer, std::size_t size) override {
        ReadFds.push_back(fd);
        // Draining comes before the script is looked at, so the descriptor is quiet again even
        // when the scripted read fails. Otherwise the notifier would keep firing and cause reads
        // that no test asked for.
        Drain(fd);
        if (Reads.empty()) {
            ++OverReads;
            return {-1, EAGAIN};
        }
        const ReadStep step = Pop(Reads, ReadStep{});
        if (step.Error != 0) {
            return {-1, step.Error};
        }
        EXPECT_LE(step.Data.size(), size) << "the read buffer cannot hold the report";
        // The expectation above does not stop the test, so the copy is still limited to the
        // buffer.
        const std::size_t count = std::min(step.Data.size(), size);
        std::copy_n(step.Data.begin(), count, static_cast<uint8_t*>(buffer));
        return {static_cast<ssize_t>(count), 0};
    }

    CallResult Write(int fd, const void* data, std::size_t size) override {
        WriteFds.push_back(fd);
        const auto* bytes = static_cast<const uint8_t*>(data);
        Written.emplace_back(bytes, bytes + size);
        return Pop(Writes, Wrote(size));
    }

    // The eventfd is really closed, so a notifier left on it would have nothing valid to watch.
    // The result is success in every case.
    CallResult Close(int fd) override {
        Closed.push_back(fd);
        ::close(fd);
        return {0, 0};
    }

    // An eventfd takes exactly 8 bytes per write and adds them to its counter; a counter above
    // zero makes it readable. The most recently opened node is rung, so a node must have been
    // opened before.
    void Ring() const {
        const uint64_t one = 1;
        ASSERT_EQ(::write(HandedOut.back(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }

private:
    // Takes the next step off a script, or gives the fallback when the script is empty. The value
    // is moved out before pop_front destroys the element.
    template <typename T>
    static T Pop(std::deque<T>& script, T otherwise) {
        if (script.empty()) {
            return otherwise;
        }
        T front = std::move(script.front());
        script.pop_front();
        return front;
    }

    // Reading resets the counter to zero, however often the node was rung. The result is ignored
    // because an unrung descriptor just fails with EAGAIN.
    static void Drain(int fd) {
        uint64_t count = 0;
        (void)::read(fd, &count, sizeof count);
    }
};

class HidrawBackendTest : public ::testing::Test {
protected:
    // The order matters: the backend keeps using calls until its destructor closes the node, so
    // calls must be built before it and destroyed after it. The spies attach to the backend and go
    // first.
    FakeSystemCalls calls;
    HidrawBackend backend{calls};
    QSignalSpy reports{&backend, &HidBackend::InputReport};
    QSignalSpy lost{&backend, &HidBackend::OpenDeviceLost};

    // Gives the descriptor the backend is now using, or -1 if none was handed out, so that a
    // failed open does not read from an empty list.
    int OpenNode() {
        EXPECT_TRUE(backend.Open(kNodePath));
        return calls.HandedOut.empty() ? -1 : calls.HandedOut.back();
    }

    // Rings the node and lets the notifier run until the read script is used up.
    void RunBatch() {
        // The script should end with a step that ends the batch, such as EAGAIN or a loss. If it
        // does not, the backend reads once more and the fake counts an over-read.
        calls.Ring();
        EXPECT_TRUE(QTest::qWaitFor([this] { return calls.Reads.empty(); }))
            << calls.Reads.size() << " scripted reads never happened";
        // The script is empty as soon as the last step is taken. The extra passes give a surplus
        // read or a second loss notice the chance to show up.
        Settle();
    }

    static void Settle() {
        for (int pass = 0; pass < kSettlePasses; ++pass) {
            QCoreApplication::processEvents();
        }
    }

    std::vector<QByteArray> Reports() const {
        std::vector<QByteArray> out;
        for (const QList<QVariant>& arguments : reports) {
            out.push_back(arguments.at(0).toByteArray());
        }
        return out;
    }

    // The size is passed along because the reports contain zero bytes.
    static QByteArray ToQByteArray(const Bytes& data) {
        return QByteArray(reinterpret_cast<const char*>(data.data()),
                          static_cast<qsizetype>(data.size()));
    }
};

TEST_F(HidrawBackendTest, OpensTheNodeForReadingAndWritingWithoutBlocking) {
    OpenNode();
    EXPECT_TRUE(backend.IsOpen());
    ASSERT_EQ(calls.OpenFlags.size(), 1u);
    EXPECT_EQ(calls.OpenedPaths.front(), kNodePath);
    // The access mode is a small number within the flags and not a single bit, so it is masked out
    // and compared as a whole.
    EXPECT_EQ(calls.OpenFlags.front() & O_ACCMODE, O_RDWR);
    EXPECT_NE(calls.OpenFlags.front() & O_NONBLOCK, 0) << "a read would stall the GUI thread";
}

class OpenFailureTest : public HidrawBackendTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpenFailureTest, LeavesTheBackendClosed) {
    // One failure is scripted. The closed backend must then refuse a write without reaching the
    // system calls, and must have nothing to close.
    calls.OpenErrors = {GetParam()};
    EXPECT_FALSE(backend.Open(kNodePath));
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), -1);
    EXPECT_TRUE(calls.Written.empty()) << "wrote to a node that never opened";
    backend.Close();
    EXPECT_TRUE(calls.Closed.empty()) << "closed a descriptor it never had";
    // EACCES and EPERM mean the right is missing. ENOENT and EBUSY fail the open too but must not
    // be shown as a denial.
    const bool accessRight = GetParam() == EACCES || GetParam() == EPERM;
    EXPECT_EQ(backend.OpenDenied(), accessRight) << "only a missing access right is a denial";
    calls.OpenErrors = {kSucceeds};
    OpenNode();
    EXPECT_FALSE(backend.OpenDenied()) << "a later open that works clears it";
}

// ENOENT: the node vanished between enumeration and open; EACCES, EPERM: no udev rule grants
// access; EBUSY: something else holds it.
INSTANTIATE_TEST_SUITE_P(Errors, OpenFailureTest, ::testing::Values(ENOENT, EACCES, EPERM, EBUSY),
                         [](const auto& info) { return std::string(strerrorname_np(info.param)); });

// Opening again without Close must not leave the old descriptor behind, and writes must go to the
// new one.
TEST_F(HidrawBackendTest, ReopeningClosesThePreviousNodeFirst) {
    const int first = OpenNode();
    const int second = OpenNode();
    EXPECT_EQ(calls.Closed, std::vector<int>{first});
    EXPECT_TRUE(backend.IsOpen());
    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), kWhole);
    EXPECT_EQ(calls.WriteFds, std::vector<int>{second});
}

TEST_F(HidrawBackendTest, ClosingTwiceClosesTheNodeOnce) {
    const int fd = OpenNode();
    backend.Close();
    backend.Close();
    EXPECT_EQ(calls.Closed, std::vector<int>{fd});
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), -1);
    EXPECT_TRUE(calls.Written.empty());
}

TEST_F(HidrawBackendTest, DestroyingAnOpenBackendClosesTheNode) {
    int fd = -1;
    {
        // A backend of its own in an inner block is destroyed before the check, while calls lives
        // on to hold the record.
        HidrawBackend other{calls};
        ASSERT_TRUE(other.Open(kNodePath));
        fd = calls.HandedOut.back();
    }
    EXPECT_EQ(calls.Closed, std::vector<int>{fd});
}

// Script holds the results of successive write calls, Returned what the backend's Write must give
// back, and Attempts how many calls it may need. Lost says whether the device must be given up.
struct WriteCase {
    const char* Name;
    std::vector<CallResult> Script;
    int Returned;
    std::size_t Attempts;
    bool Lost = false;
};

constexpr std::size_t kShort = 3;

// GoogleTest finds this by its name and prints the case name in failures instead of the raw bytes
// of the struct.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.Name;
}

class WriteTest : public HidrawBackendTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTest, ReturnsWhatTheNodeTook) {
    const WriteCase& c = GetParam();
    const int fd = OpenNode();
    calls.Writes.assign(c.Script.begin(), c.Script.end());

    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), c.Returned);
    EXPECT_EQ(calls.Written.size(), c.Attempts);
    EXPECT_EQ(lost.count(), c.Lost ? 1 : 0);
    EXPECT_EQ(backend.IsOpen(), !c.Lost);
    EXPECT_EQ(calls.Closed, c.Lost ? std::vector<int>{fd} : std::vector<int>{});
    // A retry has to send the whole report again, to the same descriptor.
    for (std::size_t i = 0; i < calls.Written.size(); ++i) {
        EXPECT_EQ(calls.Written[i], kReport) << "attempt " << i << " sent other bytes";
        EXPECT_EQ(calls.WriteFds[i], fd);
    }
}

// EINTR is retried until the write gets through. EAGAIN is not: the good result behind it stays
// unused, so the count is 1 and the caller gets -1. Only ENODEV gives up the device; EIO fails the
// one write and leaves it open. A short write returns 3 of 7 and the rest is not sent afterwards.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, WriteTest,
    ::testing::Values(
        WriteCase{"InterruptedThenWritten", {WriteFails(EINTR), Wrote(kReport.size())}, kWhole, 2},
        WriteCase{"InterruptedTwiceThenWritten",
                  {WriteFails(EINTR), WriteFails(EINTR), Wrote(kReport.size())},
                  kWhole,
                  3},
        WriteCase{"QueueFullFailsAtOnce", {WriteFails(EAGAIN), Wrote(kReport.size())}, -1, 1},
        WriteCase{"Unplugged", {WriteFails(ENODEV)}, -1, 1, true},
        WriteCase{"InterruptedThenUnplugged", {WriteFails(EINTR), WriteFails(ENODEV)}, -1, 2, true},
        WriteCase{"IoError", {WriteFails(EIO)}, -1, 1},
        WriteCase{"ShortWrite", {Wrote(kShort)}, static_cast<int>(kShort), 1},
        WriteCase{"InterruptedThenShort",
                  {WriteFails(EINTR), Wrote(kShort)},
                  static_cast<int>(kShort),
                  2}),
    [](const auto& info) { return std::string(info.param.Name); });

const Bytes kFirst = {0x05, 0x00, 0x31};
const Bytes kSecond = {0x06, 0xB2, 0x00, 0x09};

// Script holds the results of successive reads in one batch, Reports what must be emitted from
// them, and Lost whether the batch must end with the device closed.
struct ReadCase {
    const char* Name;
    std::vector<ReadStep> Script;
    std::vector<Bytes> Reports;
    bool Lost;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.Name;
}

// A command is written only after what already waits in the node has been read.
TEST_F(HidrawBackendTest, ReadArrivedReadsWhatWaitsInTheNodeAtOnce) {
    OpenNode();
    calls.Reads = {Report(kFirst), Report(kSecond)};
    backend.ReadArrived();
    EXPECT_EQ(Reports(), (std::vector<QByteArray>{ToQByteArray(kFirst), ToQByteArray(kSecond)}))
        << "without a pass of the event loop";
    // The script has no EAGAIN of its own, so the read after the second report finds it empty and
    // is counted here. That makes three reads in all, and the closed backend must not add a
    // fourth.
    EXPECT_EQ(calls.OverReads, 1) << "read until the node said it had no more";
    backend.Close();
    backend.ReadArrived();
    EXPECT_EQ(calls.ReadFds.size(), 3u) << "read a closed node";
}

class ReadTest : public HidrawBackendTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, EmitsReportsAndNoticesTheLoss) {
    const ReadCase& c = GetParam();
    const int fd = OpenNode();
    calls.Reads.assign(c.Script.begin(), c.Script.end());
    RunBatch();

    std::vector<QByteArray> expected;
    for (const auto& report : c.Reports) {
        expected.push_back(ToQByteArray(report));
    }
    EXPECT_EQ(Reports(), expected);
    EXPECT_EQ(lost.count(), c.Lost ? 1 : 0);
    EXPECT_EQ(backend.IsOpen(), !c.Lost);
    EXPECT_EQ(calls.Closed, c.Lost ? std::vector<int>{fd} : std::vector<int>{});
    // Each scripted step must be used by exactly one read on the same descriptor. Two reports and
    // EAGAIN, for example, make three entries.
    EXPECT_EQ(calls.ReadFds, std::vector<int>(c.Script.size(), fd)) << "read past the batch";
    EXPECT_EQ(calls.OverReads, 0);
}

// EINTR is retried and EAGAIN ends the batch with the device still open. End of file and the other
// errors mean a loss, EIO included, although a write that fails with EIO keeps the device. Reports
// read before the failure must still be delivered.
INSTANTIATE_TEST_SUITE_P(
    Batches, ReadTest,
    ::testing::Values(ReadCase{"OneReport", {Report(kFirst), Fails(EAGAIN)}, {kFirst}, false},
                      ReadCase{"TwoReports",
                               {Report(kFirst), Report(kSecond), Fails(EAGAIN)},
                               {kFirst, kSecond},
                               false},
                      ReadCase{"InterruptedThenReport",
                               {Fails(EINTR), Report(kFirst), Fails(EAGAIN)},
                               {kFirst},
                               false},
                      ReadCase{"NothingYet", {Fails(EAGAIN)}, {}, false},
                      ReadCase{
                          "ReportThenEndOfFile", {Report(kFirst), EndOfFile()}, {kFirst}, true},
                      ReadCase{"Unplugged", {Fails(ENODEV)}, {}, true},
                      ReadCase{"IoErrorAfterReport", {Report(kFirst), Fails(EIO)}, {kFirst}, true},
                      ReadCase{"InterruptedThenUnplugged", {Fails(EINTR), Fails(ENODEV)}, {}, true},
                      ReadCase{"DescriptorNotReadable", {Fails(EBADF)}, {}, true},
                      ReadCase{"ReportsThenNotReadable",
                               {Report(kFirst), Report(kSecond), Fails(EINVAL)},
                               {kFirst, kSecond},
                               true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HidrawBackendTest, AHandlerThatClosesTheDeviceEndsTheBatch) {
    const int fd = OpenNode();
    // The spy was connected first, and slots run in the order of connection, so the report is
    // recorded before this handler closes the device.
    QObject::connect(&backend, &HidBackend::InputReport, &backend, [this] { backend.Close(); });
    calls.Reads = {Report(kFirst), Report(kSecond), Fails(EAGAIN)};
    calls.Ring();
    // RunBatch does not fit here: it waits for the script to run out, and the batch must stop with
    // two steps left.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reports.count() > 0; }));
    Settle();

    EXPECT_EQ(Reports(), std::vector<QByteArray>{ToQByteArray(kFirst)});
    EXPECT_EQ(calls.ReadFds, std::vector<int>{fd}) << "read a closed device";
    EXPECT_EQ(calls.Closed, std::vector<int>{fd});
    EXPECT_EQ(lost.count(), 0) << "closing on purpose is not a loss";
}

TEST_F(HidrawBackendTest, AnUnpluggedWriteIsOneLossAndTheReadSideStaysQuiet) {
    const int fd = OpenNode();
    calls.Writes = {WriteFails(ENODEV)};
    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), -1);
    // The kernel marks the node readable too: closed at once, it cannot report the loss again.
    EXPECT_EQ(calls.Closed, std::vector<int>{fd});
    // This step is bait: if the notifier were still active, the passes below would take it and
    // signal a second loss.
    calls.Reads = {Fails(ENODEV)};
    Settle();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_TRUE(calls.ReadFds.empty()) << "read a node already lost";
    EXPECT_EQ(backend.Write(kReport.data(), kReport.size()), -1);
    EXPECT_EQ(calls.Written.size(), 1u) << "wrote to a lost node";
    // The unused step has to go, or the reopened node would fail on its first read.
    calls.Reads.clear();
    const int again = OpenNode();
    calls.Reads = {Report(kFirst), Fails(EAGAIN)};
    RunBatch();
    EXPECT_EQ(Reports(), std::vector<QByteArray>{ToQByteArray(kFirst)}) << "no recovery on reopen";
    EXPECT_EQ(calls.ReadFds, std::vector<int>(2, again));
}

// Finding nothing to read must leave the notifier active, so that the next ring is still noticed
// and its report delivered.
TEST_F(HidrawBackendTest, ABatchAfterANothingYetStillDelivers) {
    OpenNode();
    calls.Reads = {Fails(EAGAIN)};
    RunBatch();
    calls.Reads = {Report(kSecond), Fails(EAGAIN)};
    RunBatch();
    EXPECT_EQ(Reports(), std::vector<QByteArray>{ToQByteArray(kSecond)});
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(backend.IsOpen());
}

}  // namespace
}  // namespace vantrel
