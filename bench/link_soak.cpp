// The device link on the emulated mouse for a stretch of simulated use: a battery report every
// second with the level drifting, the CPI level changed on the mouse now and then, profiles
// applied, the receiver pulled out and put back every minute. Time is compressed: a simulated
// second lasts 1000 / speed real milliseconds (the protocol's own waits are not compressed).
// Prints resident memory and open descriptors after a minute's warming up, half-way and at the
// end, so that a leak shows as growth that goes on. Under the address sanitizer memory grows
// anyway, as freed blocks are held back: run it with ASAN_OPTIONS=quarantine_size_mb=0, or
// measure a build without the sanitizer.
//   link_soak [MINUTES] [SPEED]      defaults: 30 simulated minutes at speed 200

#include <dirent.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "session/Session.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kDefaultMinutes = 30;
constexpr int kDefaultSpeed = 200;
constexpr int kSecondsPerMinute = 60;
constexpr int kMsPerSecond = 1000;
constexpr int kLevelChangeEverySeconds = 7;
constexpr int kApplyEverySeconds = 20;
constexpr int kBatteryFull = 255;
constexpr int kBatteryLow = 40;
constexpr int kWarmUpMinutes = 1;
constexpr int kUsageError = 2;
constexpr int kFailed = 1;

struct Usage {
    long ResidentKiB = 0;
    int OpenDescriptors = 0;
};

Usage Measure() {
    Usage usage;
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    usage.ResidentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            usage.OpenDescriptors += entry->d_name[0] != '.' ? 1 : 0;
        }
        ::closedir(fds);
        --usage.OpenDescriptors;  // the listing's own
    }
    return usage;
}

// Lets the event loop run for one compressed second.
void Pass(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

int Soak(int minutes, int speed) {
    test::TempDir home;
    Session session(
        AppPaths{home.Path(), home.Path()},
        SessionOptions{.Receiver = ReceiverKind::Emulated, .Pointer = DesktopPointer::LeftAlone});
    session.Store().LoadProfiles(kAllProfiles);
    EmulatedBackend& backend = *session.Emulated();
    DeviceLink& link = session.Link();
    int batteryChanges = 0, reconnects = 0, applies = 0, failedApplies = 0;
    QObject::connect(&link, &DeviceLink::BatteryChanged, [&] { ++batteryChanges; });
    QObject::connect(&link, &DeviceLink::ReceiverArrived, [&] { ++reconnects; });
    static_cast<void>(session.LookForReceiver());

    const int secondMs = std::max(1, kMsPerSecond / speed);
    QElapsedTimer clock;
    clock.start();
    Usage start, middle;
    const int seconds = minutes * kSecondsPerMinute;
    int battery = kBatteryFull;
    for (int second = 0; second < seconds; ++second) {
        if (second == kWarmUpMinutes * kSecondsPerMinute) {
            start = Measure();
        }
        // Growth that goes on past the middle is a leak; growth that stops is a cache filling.
        if (second == (seconds + kWarmUpMinutes * kSecondsPerMinute) / 2) {
            middle = Measure();
        }
        battery = battery <= kBatteryLow ? kBatteryFull : battery - 1;
        backend.SendBattery(static_cast<uint8_t>(battery));
        if (second % kLevelChangeEverySeconds == 0) {
            backend.SendActiveCpiLevel(
                static_cast<uint8_t>(second / kLevelChangeEverySeconds % kCpiLevelCount));
        }
        if (second % kApplyEverySeconds == 0 && link.IsReceiverConnected()) {
            session.SelectProfile(second / kApplyEverySeconds % kProfileCount);
            ++applies;
            failedApplies +=
                session.ApplyProfile(DeviceProfileUpdate::MakeCurrent).Complete ? 0 : 1;
        }
        if (second % kSecondsPerMinute == kSecondsPerMinute - 1) {
            backend.Unplug();
            Pass(secondMs);
            backend.Plug();
        }
        Pass(secondMs);
    }
    const Usage end = Measure();
    std::printf("simulated %d min at speed %d in %.1f s real\n", minutes, speed,
                static_cast<double>(clock.elapsed()) / kMsPerSecond);
    std::printf("applies %d (failed %d), reconnects %d, battery changes %d\n", applies,
                failedApplies, reconnects, batteryChanges);
    std::printf("resident KiB      start %ld  middle %ld  end %ld\n", start.ResidentKiB,
                middle.ResidentKiB, end.ResidentKiB);
    std::printf("open descriptors  start %d  middle %d  end %d\n", start.OpenDescriptors,
                middle.OpenDescriptors, end.OpenDescriptors);
    const bool connected = link.IsReceiverConnected();
    if (!connected) {
        std::printf("the receiver was not held at the end\n");
    }
    return failedApplies == 0 && connected && end.OpenDescriptors <= start.OpenDescriptors
               ? 0
               : kFailed;
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int minutes = argc > 1 ? std::atoi(argv[1]) : vantrel::kDefaultMinutes;
    const int speed = argc > 2 ? std::atoi(argv[2]) : vantrel::kDefaultSpeed;
    if (argc > 3 || minutes <= vantrel::kWarmUpMinutes || speed <= 0) {
        std::fputs("usage: link_soak [MINUTES > 1] [SPEED > 0]\n", stderr);
        return vantrel::kUsageError;
    }
    return vantrel::Soak(minutes, speed);
}
