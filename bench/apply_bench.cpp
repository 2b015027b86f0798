// A full apply against the emulated mouse, next to its protocol floor: one acknowledgement
// latency per command plus the settle waits. Reported as ratios, since machines are noisy:
//   floor_ratio     measured time / computed floor
//   baseline_ratio  measured time / the same waits done with bare timers in this run

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "core/profile/DefaultProfiles.h"
#include "session/Session.h"
#include "support/MacroProfiles.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kLatencyMs = EmulatedBackend::kDefaultLatencyMs;

struct Protocol {
    int Commands = 0;
    int Settles = 0;
    double FloorMs() const {
        return Commands * kLatencyMs + Settles * double{CommandChannel::kSettleMs};
    }
};

Protocol CountProtocol(const MouseProfile& p) {
    Protocol protocol;
    auto add = [&](const DeviceCommand& c) {
        ++protocol.Commands;
        protocol.Settles += NeedsSettle(c[0]) ? 1 : 0;
    };
    for (int level = 0; level <= kCpiLevelCount; ++level) {
        add(BuildCpiLevelCommand(p, level % kCpiLevelCount, 0));
    }
    add(BuildRateAndLightingCommand(p));
    for (int b = 0; b < kButtonCount; ++b) {
        for (const auto& c : BuildButtonCommands(p, b)) {
            add(c);
        }
    }
    return protocol;
}

// The same waits as the protocol, with nothing else: a timer per acknowledgement and settle.
double BaselineMs(const Protocol& protocol) {
    QElapsedTimer clock;
    clock.start();
    auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    };
    for (int i = 0; i < protocol.Commands; ++i) {
        wait(kLatencyMs);
    }
    for (int i = 0; i < protocol.Settles; ++i) {
        wait(CommandChannel::kSettleMs);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void RunApply(benchmark::State& state, bool longMacros) {
    test::TempDir home;
    // The desktop's pointer settings are left alone: the apply times the files and the mouse.
    Session session(
        AppPaths{home.Path(), home.Path()},
        SessionOptions{.Receiver = ReceiverKind::Emulated, .Pointer = DesktopPointer::LeftAlone});
    ProfileBank& bank = session.Bank();
    session.Store().LoadProfiles(kAllProfiles);
    if (longMacros) {
        test::FillWithLongMacros(bank.Current());
    }
    static_cast<void>(session.LookForReceiver());

    const Protocol protocol = CountProtocol(bank.Current());
    double measuredMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const ApplyResult result = session.ApplyProfile(DeviceProfileUpdate::MakeCurrent);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!result.Complete) {
            state.SkipWithError("apply failed");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        measuredMs += ms;
    }
    const double meanMs = measuredMs / static_cast<double>(state.iterations());
    state.counters["commands"] = protocol.Commands;
    state.counters["floor_ms"] = protocol.FloorMs();
    state.counters["floor_ratio"] = meanMs / protocol.FloorMs();
    state.counters["baseline_ratio"] = meanMs / BaselineMs(protocol);
}

void BM_ApplyDefaultProfile(benchmark::State& state) {
    RunApply(state, false);
}
void BM_ApplyFortyEventMacros(benchmark::State& state) {
    RunApply(state, true);
}

// A switch for the focused application between the default profile and one that differs the way
// a game's usually does (two levels, the polling rate, one button), sent whole and as its changes
// only, alternating, in the same run: changes_ratio is changes-only / whole.
void BM_FollowSwitchWholeAndChanges(benchmark::State& state) {
    test::TempDir home;
    Session session(
        AppPaths{home.Path(), home.Path()},
        SessionOptions{.Receiver = ReceiverKind::Emulated, .Pointer = DesktopPointer::LeftAlone});
    ProfileBank& bank = session.Bank();
    session.Store().LoadProfiles(kAllProfiles);
    constexpr int kGame = 2;
    MouseProfile& game = bank.Profiles[kGame];
    for (int level : {0, 1}) {
        CpiLevel cpi = game.Cpi(level);
        cpi.Step = static_cast<uint8_t>((cpi.Step + 1) % CpiCodeTable.size());
        game.SetCpi(level, cpi);
    }
    game.SetReportRate(static_cast<uint8_t>((game.ReportRate() + 1) % 4));
    game.SetSlot(4, bank.Profiles[0].Slot(0));
    static_cast<void>(session.LookForReceiver());
    auto timed = [&](auto&& send) {
        QElapsedTimer clock;
        clock.start();
        const bool complete = send();
        return complete ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1.0;
    };
    double wholeMs = 0;
    double changesMs = 0;
    for (auto _ : state) {
        const double whole = timed([&] {
            return session.Link().SendProfile(game, 0).Complete &&
                   session.Link().SendProfile(bank.Profiles[0], 0).Complete;
        });
        const double changes = timed([&] {
            return session.SendFollowedProfile(kGame, false).Complete &&
                   session.SendFollowedProfile(0, false).Complete;
        });
        if (whole < 0 || changes < 0) {
            state.SkipWithError("a send failed");
            break;
        }
        wholeMs += whole;
        changesMs += changes;
        state.SetIterationTime(changes / 1000.0);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["whole_ms"] = wholeMs / n / 2;
    state.counters["changes_ms"] = changesMs / n / 2;
    state.counters["changes_ratio"] = changesMs / wholeMs;
}

BENCHMARK(BM_ApplyDefaultProfile)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFortyEventMacros)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowSwitchWholeAndChanges)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
