// The skin engine's hot paths on a 1000x560 skin with 80 controls, each reported as a ratio to
// copying the whole picture once (the floor for showing one frame), measured in the same run:
//   hover_step   one pointer move onto the next control: HandleMouse, redraw, present
//   redraw_all   RedrawAll
//   mask_region  the window outline from the mask picture
// and the start-up step of the main window's five skins (the frame and its four pages), built
// without their pictures, from the installed skins (JPEG) as a ratio to the bitmap skins the
// build draws; and for reference the whole decode of their normal looks that the probe spares.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <chrono>
#include <functional>
#include <memory>

#include "core/common/IniFile.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

constexpr int kWidth = 1000, kHeight = 560;
constexpr int kColumns = 10, kRows = 8;
// The grid leaves no remainder: 1000 / 10 makes cells 100 wide and 560 / 8 makes cells 70 high.
// Sizes that do not divide evenly would leave a strip at the right or bottom without controls.
constexpr int kCellWidth = kWidth / kColumns, kCellHeight = kHeight / kRows;

// Draws one look of the skin: a plain background with a lighter panel in each cell, inset by 4
// pixels on every side, so 92x62 in a 100x70 cell. The panels must match the control rectangles
// that GeneratedSkin writes to skin.ini, which use the same arithmetic.
QImage Surface(QColor base) {
    QImage image(kWidth, kHeight, QImage::Format_BGR888);
    QPainter painter(&image);
    painter.fillRect(image.rect(), base);
    for (int i = 0; i < kColumns * kRows; ++i) {
        painter.fillRect((i % kColumns) * kCellWidth + 4, (i / kColumns) * kCellHeight + 4,
                         kCellWidth - 8, kCellHeight - 8, base.lighter(130));
    }
    return image;
}

// Writes a complete skin into a temporary folder and loads it from there. Loaded is declared after
// Dir so that it is destroyed first, while Dir still exists.
struct GeneratedSkin {
    test::TempDir Dir;
    std::unique_ptr<Skin> Loaded;

    GeneratedSkin() {
        auto save = [&](const QImage& image, const char* name) {
            image.save(QString::fromStdString((Dir / name).string()), "BMP");
        };
        save(Surface(QColor(30, 32, 36)), "normal.bmp");
        save(Surface(QColor(40, 60, 90)), "over.bmp");
        save(Surface(QColor(160, 40, 40)), "down.bmp");
        save(Surface(QColor(60, 60, 60)), "disable.bmp");
        QImage mask(kWidth, kHeight, QImage::Format_BGR888);
        mask.fill(Qt::white);
        {
            // The inner block ends the painter before the mask is saved. The black rounded
            // rectangle covers the picture except its four corners, which stay white.
            QPainter p(&mask);
            p.setBrush(Qt::black);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(0, 0, kWidth, kHeight, 40, 40);
        }
        save(mask, "mask.bmp");
        std::string ini =
            "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\n"
            "Disable=disable.bmp\nMask=mask.bmp\n[BUTTONPOS]\n";
        // Each turn adds one control line. For i = 13, column 3 and row 1, it is
        // "c13=Control13,304,74,92,62": left, top, width and height.
        for (int i = 0; i < kColumns * kRows; ++i) {
            const std::string n = std::to_string(i);
            ini += 'c';
            ini += n;
            ini += "=Control";
            ini += n;
            for (int value : {(i % kColumns) * kCellWidth + 4, (i / kColumns) * kCellHeight + 4,
                              kCellWidth - 8, kCellHeight - 8}) {
                ini += ',';
                ini += std::to_string(value);
            }
            ini += '\n';
        }
        test::WriteText(Dir / "skin.ini", ini);
        Loaded = std::make_unique<Skin>(Dir.Path(), "skin.ini", nullptr, DrawOnlyOwner());
        for (auto& b : Loaded->Controls()) {
            Loaded->SetCaption(b->Name, QString::fromStdString(b->Name));
        }
    }
};

// Built on the first call and then shared, so changes one benchmark makes to the skin are still
// there for the next. The benchmarks call it before their timed loop, which keeps the drawing and
// loading out of the figures.
GeneratedSkin& Generated() {
    static GeneratedSkin skin;
    return skin;
}

// Nanoseconds of one full-picture copy, the baseline of every ratio.
double FrameCopyNs() {
    // Measured once per process, so all ratios to a frame copy share one divisor. The average of
    // 200 copies evens out the noise of a single one.
    static const double ns = [] {
        const Skin& skin = *Generated().Loaded;
        QImage target = skin.Work().copy();
        const QImage normal = skin.Normal();
        constexpr int kRepeats = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRepeats; ++i) {
            CopyRect(target, normal, {0, 0, kWidth, kHeight});
            benchmark::DoNotOptimize(target.constBits());
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::chrono::duration<double, std::nano>(elapsed).count() / kRepeats;
    }();
    return ns;
}

// Times each step with its own clock readings and reports the mean divided by the frame copy. Ten
// steps taking 5,000,000 ns in all, against a copy of 250,000 ns, give 2.0. The baseline is
// fetched after the loop, so its first measurement is not part of the benchmark's time.
template <typename Step>
void RunAsRatio(benchmark::State& state, Step step) {
    double totalNs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        totalNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["ratio_to_frame_copy"] =
        totalNs / static_cast<double>(state.iterations()) / FrameCopyNs();
}

// Moves the pointer to the centre of the next cell, row by row, so each move leaves one control
// for another. Cell 13 is hit at (350, 105); after cell 79 the count wraps to cell 0.
void BM_HoverStep(benchmark::State& state) {
    Skin& skin = *Generated().Loaded;
    int i = 0;
    RunAsRatio(state, [&] {
        const int cell = i++ % (kColumns * kRows);
        skin.HandleMouse((cell % kColumns) * kCellWidth + kCellWidth / 2,
                         (cell / kColumns) * kCellHeight + kCellHeight / 2, false, true);
    });
}

void BM_RedrawAll(benchmark::State& state) {
    Skin& skin = *Generated().Loaded;
    RunAsRatio(state, [&] { skin.RedrawAll(); });
}

// The mask is read from disk before the timed loop, so only finding the runs and building the
// region count. QRegion::setRects needs rectangles that do not overlap, sorted by top and then
// left, so MaskRuns must return them in that order.
void BM_MaskRegion(benchmark::State& state) {
    const QImage mask(QString::fromStdString((Generated().Dir / "mask.bmp").string()), "BMP");
    RunAsRatio(state, [&] {
        const std::vector<QRect> runs = MaskRuns(mask, kSkinWhite, 24);
        QRegion region;
        region.setRects(runs.data(), static_cast<int>(runs.size()));
        benchmark::DoNotOptimize(region);
    });
}

const std::filesystem::path kBuild = VANTREL_BUILD_DIR;
// Every name has to exist in both skin folders, because the bitmap baseline and the JPEG
// benchmarks go through the same list.
constexpr const char* kMainWindowSkins[] = {"skin_config.ini", "skin_home_control.ini",
                                            "skin_button_control.ini", "skin_adv_control.ini",
                                            "skin_dpi_control.ini"};

// Each skin is destroyed at the end of its turn, so the time measured covers taking it down as
// well as building it.
void BuildDeferred(const std::filesystem::path& dir) {
    for (const char* file : kMainWindowSkins) {
        const Skin skin(dir, file, nullptr, DrawOnlyOwner(), SkinPictures::Deferred);
        benchmark::DoNotOptimize(skin.Controls().data());
    }
}

// The first run is not timed, so one-time costs such as filling the file cache stay out of the
// mean of the 50 that follow.
double NsPerRun(const std::function<void()>& run) {
    constexpr int kRepeats = 50;
    run();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) {
        run();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(elapsed).count() / kRepeats;
}

double BitmapSkinsNs() {
    static const double ns = NsPerRun([] { BuildDeferred(kBuild / "skins"); });
    return ns;
}

// Works as RunAsRatio does, but divides by the time to build the bitmap skins: 1.0 means the step
// costs the same as building those five.
template <typename Step>
void RunAgainstBitmapSkins(benchmark::State& state, Step step) {
    double totalNs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        totalNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["ratio_to_bitmap_skins"] =
        totalNs / static_cast<double>(state.iterations()) / BitmapSkinsNs();
}

void BM_DeferredSkinsFromJpeg(benchmark::State& state) {
    RunAgainstBitmapSkins(state, [] { BuildDeferred(kBuild / "skins-dist"); });
}

// Finds each picture through the Normal key of its skin file, so reading that key is timed along
// with the decode.
void BM_WholeJpegNormalLooks(benchmark::State& state) {
    RunAgainstBitmapSkins(state, [] {
        for (const char* file : kMainWindowSkins) {
            const std::string normal =
                ReadIniString(kBuild / "skins-dist" / file, "SCREEN", "Normal");
            benchmark::DoNotOptimize(LoadSkinPicture(kBuild / "skins-dist" / normal).constBits());
        }
    });
}

// The unit changes only how the times are printed; the ratio counters are the same in any unit.
BENCHMARK(BM_HoverStep);
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeferredSkinsFromJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJpegNormalLooks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

// The platform has to be chosen before QGuiApplication is constructed, which reads the variable; a
// value already set by the caller is kept. The application must in turn exist before the
// benchmarks run, since the first of them to need the generated skin paints and loads it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
