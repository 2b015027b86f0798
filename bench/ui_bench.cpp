// The whole window on the emulated mouse, timed as a user feels it:
//   - during an apply, the longest gap between two turns of the GUI thread's event loop, and how
//     soon after the click the window shows it is busy;
//   - page, language and profile switches, from the click to the new picture painted.
// Each figure is the median of several runs, next to a baseline from the same run: the gap of
// an idle event loop, and a plain repaint of the same window.
//   ui_bench [RUNS]

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "core/common/IniFile.h"
#include "support/EmulatedProgram.h"
#include "support/EventLoop.h"
#include "ui/ControlNames.h"
#include "ui/WindowFrame.h"

namespace vantrel {
namespace {

constexpr int kDefaultRuns = 15;
constexpr double kFrameMs = 16.0;
constexpr double kStallGoalMs = 50.0;
constexpr int kIdleSampleMs = 200;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Counts paints of a window and everything in it, to see when a change has reached the screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window) {
        window.installEventFilter(this);
        for (QWidget* child : window.findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

// Runs the event loop for a while without the sleeps of a test's wait.
void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest gap between ticks of a 1 ms timer while work runs in the event loop.
class StallWatch : public QObject {
public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            LongestMs = std::max(LongestMs, (now - last_) / 1e6);
            last_ = now;
        });
    }
    void Start() {
        LongestMs = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    double LongestMs = 0;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
};

class Bench {
public:
    explicit Bench(int runs) : runs_(runs) {
        if (!program_.Start()) {
            std::fprintf(stderr, "ui_bench: no skins under %s\n", VANTREL_BUILD_DIR);
            std::exit(1);
        }
        test::WaitFor([this] { return form_->isVisible(); });
        test::Pump(100);
    }

    void Run() {
        const double idleGap = IdleGap();
        const double repaint = Median(Repeat([this] { return Repaint(); }));
        std::printf("idle event loop gap: %.2f ms; plain window repaint: %.2f ms\n\n", idleGap,
                    repaint);
        Apply(idleGap);
        std::printf(
            "\n| switch | first, ms | median, ms | median / plain repaint | goal |\n"
            "|---|---|---|---|---|\n");
        Report("page", Repeat([this] { return PageSwitch(); }), repaint);
        Report("language", Repeat([this] { return LanguageSwitch(); }), repaint);
        Report("profile", Repeat([this] { return ProfileSwitch(); }), repaint);
    }

private:
    std::vector<double> Repeat(const std::function<double()>& once) {
        std::vector<double> times;
        for (int i = 0; i < runs_; ++i) {
            times.push_back(once());
        }
        return times;
    }

    // The first run of a page switch also reads the page's pictures.
    static void Report(const char* what, const std::vector<double>& times, double repaint) {
        const double median = Median(times);
        const double worst = std::max(median, times.front());
        std::printf("| %s | %.2f | %.2f | %.2f | <= %.0f ms%s |\n", what, times.front(), median,
                    median / repaint, kFrameMs, worst <= kFrameMs ? "" : " (missed)");
    }

    double IdleGap() {
        StallWatch watch;
        watch.Start();
        RunEventLoop(kIdleSampleMs);
        watch.Stop();
        return watch.LongestMs;
    }

    // Runs a user action and waits until the widget has painted since; milliseconds taken.
    static double UntilPainted(QWidget& widget, const std::function<void()>& action) {
        PaintWatch watch(widget);
        QElapsedTimer clock;
        clock.start();
        action();
        while (watch.Paints == 0 && clock.elapsed() < 1000) {
            QApplication::processEvents(QEventLoop::AllEvents);
        }
        return clock.nsecsElapsed() / 1e6;
    }

    double Repaint() {
        return UntilPainted(*form_, [this] {
            for (QWidget* widget : form_->findChildren<QWidget*>()) {
                widget->update();
            }
        });
    }

    static void Click(Skin& skin, const std::string& name) {
        if (const SkinControl* b = skin.FindButton(name)) {
            const SkinRect& r = b->MainArea.Rect;
            const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
            skin.HandleMouse(x, y, true, true);
            skin.HandleMouse(x, y, false, true);
        }
    }

    double PageSwitch() {
        const int next = form_->CurrentPage() == kCpiPage ? kAdvPage : kCpiPage;
        return UntilPainted(*form_, [&] { Click(*form_->MainSkin(), kPages[next].Control); });
    }

    double LanguageSwitch() {
        const int next = form_->Settings().Language == 0 ? 1 : 0;
        return UntilPainted(*form_, [&] { emit form_->Languages().LanguageChosen(next); });
    }

    double ProfileSwitch() {
        const int next = form_->Bank().Index.Current == 2 ? 4 : 3;
        return UntilPainted(*form_,
                            [&] { Click(*form_->MainSkin(), control::ProfileRadio(next)); });
    }

    void Apply(double idleGap) {
        std::vector<double> stalls, busy, total;
        QElapsedTimer clock;
        double busyAt = -1;
        QObject::connect(&form_->Link(), &DeviceLink::BusyChanged, [&](bool on) {
            if (on && busyAt < 0) {
                busyAt = clock.nsecsElapsed() / 1e6;
            }
        });
        for (int i = 0; i < runs_; ++i) {
            StallWatch watch;
            busyAt = -1;
            watch.Start();
            clock.start();
            Click(*form_->MainSkin(), control::kApply);
            total.push_back(clock.nsecsElapsed() / 1e6);
            watch.Stop();
            stalls.push_back(watch.LongestMs);
            busy.push_back(busyAt);
        }
        const double stall = Median(stalls);
        std::printf(
            "apply: %.0f ms in all; longest GUI-thread gap %.2f ms (idle gap %.2f, "
            "ratio %.1f; goal <= %.0f ms%s); busy cursor and disabled controls after "
            "%.2f ms\n",
            Median(total), stall, idleGap, stall / idleGap, kStallGoalMs,
            stall <= kStallGoalMs ? "" : ", missed", Median(busy));
    }

    int runs_;
    test::EmulatedProgram program_;
    std::unique_ptr<MainWindow>& form_ = program_.form;
};

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The desktop's pointer settings are written on every apply; kept in memory here.
    qputenv("GSETTINGS_BACKEND", "memory");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : vantrel::kDefaultRuns;
    vantrel::Bench(runs).Run();
    return 0;
}
