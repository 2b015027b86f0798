// Input reports of the receiver as the device link takes them: battery readings, the CPI level
// chosen on the mouse, acknowledgements and anything else. The input is a sequence of reports,
// each one a head byte (low bits: the length; top bit: delivered while a command waits for its
// acknowledgement) followed by that many bytes.

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzQt.h"
#include "fuzz/FuzzScratch.h"
#include "session/Session.h"

using namespace vantrel;

namespace {

constexpr uint8_t kLengthMask = 0x07;
constexpr uint8_t kDuringWaitFlag = 0x80;
// A few reports past the receiver's own length cover the wrong-size ones.
static_assert(kLengthMask >= 1 + kInputDataSize);

struct State {
    fuzz::FuzzScratch scratch;
    Session session{
        AppPaths{scratch.Path(), scratch.Path()},
        SessionOptions{.Receiver = ReceiverKind::Emulated, .Pointer = DesktopPointer::LeftAlone}};
    AppSettings& settings = session.Settings();
    EmulatedBackend& backend = *session.Emulated();
    DeviceLink& link = session.Link();

    State() {
        session.Store().LoadProfiles(kAllProfiles);
        // Only the fuzzer's reports reach the link: the emulated mouse acknowledges nothing and
        // sends no battery report of its own.
        backend.SetAckMode(EmulatedBackend::AckMode::None);
        backend.SetBatteryOnOpen(std::nullopt);
        static_cast<void>(session.LookForReceiver());
        QCoreApplication::processEvents();
    }
};

State* shared = nullptr;

QByteArray Report(const uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QCoreApplication>(argc, argv);
    shared = new State;  // lives as long as the process: the link keeps timers on the thread
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    State& s = *shared;
    if (!s.link.IsReceiverConnected()) {
        std::abort();  // nothing in the reports may take the receiver away
    }
    std::vector<QByteArray> duringWait;
    std::size_t at = 0;
    while (at < size) {
        const uint8_t head = data[at++];
        const std::size_t length = std::min<std::size_t>(head & kLengthMask, size - at);
        const QByteArray report = Report(data + at, length);
        at += length;
        if (head & kDuringWaitFlag) {
            duringWait.push_back(report);
        } else {
            s.link.HandleInputReport(report);
        }
    }
    if (!duringWait.empty()) {
        // The reports arrive while the command waits; then the wait times out at once unless
        // one of them was the acknowledgement.
        QTimer::singleShot(0, [&s, &duringWait] {
            for (const QByteArray& report : duringWait) {
                s.link.HandleInputReport(report);
            }
            s.link.Channel().AckTimer().start(0);
        });
        (void)s.link.SendCpiLevel(s.settings.ActiveCpiLevel < 0 ? 0 : s.settings.ActiveCpiLevel);
    }
    QCoreApplication::processEvents();
    return 0;
}
