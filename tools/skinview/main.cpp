// skinview: renders a skin file in its normal, all-hovered, all-pressed and all-disabled looks,
// and a map of its controls, as PNG files. How skins are reviewed.

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <filesystem>

#include "skin/Skin.h"

namespace {

using vantrel::DrawOnlyOwner;
using vantrel::Skin;
using vantrel::SkinControl;

// Changes every control first and redraws once. The flags stay set, so each look starts from the
// one before.
void SetAll(Skin& skin, const std::function<void(SkinControl&)>& change) {
    for (auto& button : skin.Controls()) {
        change(*button);
    }
    skin.RedrawAll();
}

// Reports failure through the result instead of throwing, so the caller can go on with the other
// pictures. Written paths go to stdout, errors to stderr.
bool Save(const QImage& picture, const std::filesystem::path& file) {
    if (!picture.save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "skinview: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// Outlines each control on a copy of the Normal picture, or of the work picture if there is none:
// green for the rectangle, yellow for the two circles of a round control, red for the lines from
// the centre to an arc's ends.
QImage ControlMap(const Skin& skin) {
    QImage map = skin.Normal().isNull() ? skin.Work().copy()
                                        : skin.Normal().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&map);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (const auto& button : skin.Controls()) {
        const auto& area = button->MainArea;
        const QRect r(area.Rect.Left, area.Rect.Top, area.Rect.Width(), area.Rect.Height());
        painter.setPen(QPen(QColor(0, 255, 120), 1));
        // A 1-pixel outline reaches one pixel past the rectangle's size, so a 10-pixel control
        // needs a 9-pixel rectangle to stay within its area.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        if (area.Round) {
            painter.setPen(QPen(QColor(255, 200, 0), 1));
            const QPoint c(area.Centre.X, area.Centre.Y);
            painter.drawEllipse(c, area.OuterRadius, area.OuterRadius);
            painter.drawEllipse(c, area.InnerRadius, area.InnerRadius);
            if (area.Arc) {
                painter.setPen(QPen(QColor(255, 80, 80), 1));
                painter.drawLine(c, QPoint(area.StartPoint.X, area.StartPoint.Y));
                painter.drawLine(c, QPoint(area.EndPoint.X, area.EndPoint.Y));
            }
        }
        // The name is drawn twice, black one pixel down and right of white, to stay readable on
        // light and dark skins.
        painter.setPen(Qt::black);
        painter.drawText(r.topLeft() + QPoint(3, 12), QString::fromStdString(button->Name));
        painter.setPen(Qt::white);
        painter.drawText(r.topLeft() + QPoint(2, 11), QString::fromStdString(button->Name));
    }
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QGuiApplication, which picks its platform plugin when constructed. A value
    // already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: skinview SKINFILE OUTDIR\n");
        return 2;
    }
    // Made absolute so that a bare file name still has a parent directory to pass to Skin.
    const std::filesystem::path skinFile = std::filesystem::absolute(argv[1]);
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    // An error here does not stop the run; an unusable directory shows up as failed saves and exit
    // code 1.
    std::filesystem::create_directories(out, ec);
    Skin skin(skinFile.parent_path(), skinFile.filename().string(), nullptr, DrawOnlyOwner());
    if (skin.Normal().isNull()) {
        std::fprintf(stderr, "skinview: %s has no Normal picture\n", skinFile.c_str());
        return 1;
    }
    const std::string stem = skinFile.stem().string();
    bool ok = true;
    skin.RedrawAll();
    // Save stands left of && so that it runs even after an earlier failure; the other way round,
    // one failed picture would skip the rest.
    ok = Save(skin.Work(), out / (stem + "-normal.png")) && ok;
    SetAll(skin, [](SkinControl& b) { b.MainArea.Hover = true; });
    ok = Save(skin.Work(), out / (stem + "-hover.png")) && ok;
    // Hover is still set from the previous look, so pressed controls are hovered too.
    SetAll(skin, [](SkinControl& b) { b.MainArea.Down = true; });
    ok = Save(skin.Work(), out / (stem + "-pressed.png")) && ok;
    // Clears both earlier flags, so the disabled look carries nothing over from hover or press.
    SetAll(skin,
           [](SkinControl& b) { b.MainArea.Hover = b.MainArea.Down = false, b.Enabled = false; });
    ok = Save(skin.Work(), out / (stem + "-disabled.png")) && ok;
    ok = Save(ControlMap(skin), out / (stem + "-map.png")) && ok;
    std::printf("%zu controls\n", skin.Controls().size());
    return ok ? 0 : 1;
}
