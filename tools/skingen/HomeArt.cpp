#include "tools/skingen/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/skingen/MouseModel.h"
#include "tools/skingen/MousePainting.h"
#include "tools/skingen/SkinTheme.h"
#include "tools/skingen/SoftLayers.h"

namespace vantrel::skingen {

// The welcome page picture: the mouse turned and seen from above at a slant, standing on a
// floor.

namespace {

constexpr double kHeroTurn = 24.0;        // degrees; the nose points to the upper right
constexpr double kHeroFloorHalf = 100.0;  // model square that is mapped onto the floor
constexpr double kHeroNearWidth = 1.08;   // near and far edge of that square, against its
constexpr double kHeroFarWidth = 0.84;    // size seen straight from above
constexpr double kHeroDepth = 0.74;       // how much the floor is foreshortened
constexpr double kHeroFill = 0.72;        // share of the picture height the floor square takes
constexpr double kHeroWall = 8.0;         // side wall height, model units
constexpr double kHeroCentre = 0.47;      // floor centre, of the height: room below for the wall

QTransform HeroPlacement(QSizeF size) {
    QTransform turn;
    turn.translate(kShellCentre.x(), kShellCentre.y());
    turn.rotate(kHeroTurn);
    turn.translate(-kShellCentre.x(), -kShellCentre.y());
    const QRectF square(kShellCentre - QPointF(kHeroFloorHalf, kHeroFloorHalf),
                        QSizeF(2.0 * kHeroFloorHalf, 2.0 * kHeroFloorHalf));
    const double scale = size.height() * kHeroFill / (2.0 * kHeroFloorHalf * kHeroDepth);
    const double half = kHeroFloorHalf * scale;
    const QPointF centre(size.width() / 2.0, size.height() * kHeroCentre);
    const double top = centre.y() - half * kHeroDepth;
    const double bottom = centre.y() + half * kHeroDepth;
    const QPolygonF floor{QPointF(centre.x() - half * kHeroFarWidth, top),
                          QPointF(centre.x() + half * kHeroFarWidth, top),
                          QPointF(centre.x() + half * kHeroNearWidth, bottom),
                          QPointF(centre.x() - half * kHeroNearWidth, bottom)};
    const QPolygonF flat{square.topLeft(), square.topRight(), square.bottomRight(),
                         square.bottomLeft()};
    QTransform view;
    QTransform::quadToQuad(flat, floor, view);
    return turn * view;
}

// Soft accent rays falling from above the picture.
void PaintRays(QImage& target) {
    constexpr int kRays = 9;
    constexpr double kSpread = 70.0;  // degrees covered by the fan
    const QSizeF size = target.size();
    const QPointF origin(size.width() * 0.5, -size.height() * 0.35);
    const double reach = size.height() * 1.6;
    QImage layer = NewLayer(target.size());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < kRays; ++i) {
            // Uneven widths and strengths keep the fan from looking mechanical.
            const double angle = 90.0 - kSpread / 2.0 + kSpread * (i + 0.5) / kRays;
            const double width = 1.2 + 1.6 * std::fabs(std::sin(i * 2.3));
            const int alpha = 0x20 + static_cast<int>(0x20 * std::fabs(std::cos(i * 1.7)));
            QPolygonF wedge;
            wedge << origin;
            for (double a : {angle - width, angle + width}) {
                const double radians = a * std::numbers::pi / 180.0;
                wedge << origin + QPointF(std::cos(radians), std::sin(radians)) * reach;
            }
            p.setBrush(WithAlpha(Theme::Accent(), alpha));
            p.drawPolygon(wedge);
        }
        // Rays fade out well before the floor.
        QLinearGradient fade(QPointF(0.0, 0.0), QPointF(0.0, size.height()));
        fade.setColorAt(0.0, Qt::black);
        fade.setColorAt(0.85, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(layer.rect(), fade);
    }
    Blur(layer, size.height() / 80.0);
    Compose(target, layer, QPainter::CompositionMode_Screen);
}

// A hexagon grid lying on the floor, fading out away from the mouse.
void PaintFloorGrid(QImage& target, const QTransform& t) {
    constexpr double kCell = 16.0;  // hexagon radius, model units
    constexpr double kExtent = 260.0;
    const double rowStep = kCell * std::sqrt(3.0);
    QPainterPath grid;
    for (double y = -kExtent; y <= kExtent; y += rowStep / 2.0) {
        const int row = static_cast<int>(std::lround((y + kExtent) / (rowStep / 2.0)));
        const double shift = (row % 2 == 0) ? 0.0 : 1.5 * kCell;
        for (double x = -kExtent + shift; x <= kExtent; x += 3.0 * kCell) {
            QPolygonF hexagon;
            for (int k = 0; k <= 6; ++k) {
                const double a = std::numbers::pi / 3.0 * k;
                hexagon << kShellCentre + QPointF(x + kCell * std::cos(a), y + kCell * std::sin(a));
            }
            grid.addPolygon(hexagon);
        }
    }
    QImage layer = NewLayer(target.size());
    {
        QPainter p(&layer);
        Prepare(p, t);
        QPen line(WithAlpha(Theme::Accent().lighter(120), 0x50), 1.0);
        line.setCosmetic(true);
        p.strokePath(grid, line);
        QRadialGradient fade(kShellCentre, kExtent * 0.75);
        fade.setColorAt(0.0, Qt::black);
        fade.setColorAt(0.4, QColor(0, 0, 0, 0x70));
        fade.setColorAt(1.0, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(
            QRectF(kShellCentre - QPointF(kExtent, kExtent), QSizeF(2.0 * kExtent, 2.0 * kExtent)),
            fade);
    }
    Compose(target, layer, QPainter::CompositionMode_Screen, 0.3);
}

void PaintHeroBackdrop(QImage& target, const QTransform& t) {
    PaintVignette(target);
    PaintRays(target);
    PaintFloorGrid(target, t);
    // A pool of accent light on the floor under the mouse (model units).
    constexpr double kPoolHalfWidth = 70.0;
    constexpr double kPoolHalfLength = 95.0;
    constexpr double kPoolBlur = 22.0;
    QPainterPath pool;
    pool.addEllipse(kShellCentre, kPoolHalfWidth, kPoolHalfLength);
    const double ppu = PixelsPerUnit(t, kShellCentre);
    Compose(
        target,
        SoftShape(target.size(), t, pool, WithAlpha(Theme::AccentDeep(), 0x58), kPoolBlur * ppu),
        QPainter::CompositionMode_Screen);
}

// The mouse's side wall, as its outline pushed down the picture; a glowing line runs round
// its foot.
void PaintHeroWall(QImage& target, const QTransform& t, const MouseModel& m) {
    constexpr double kShadowReach = 2.0;  // model units past the foot
    constexpr double kFootGlowBlur = 4.0;
    constexpr double kFootGlowWidth = 3.0;  // pixels
    constexpr double kFootLine = 1.6;
    const double ppu = PixelsPerUnit(t, kShellCentre);
    const int wall = std::max(2, static_cast<int>(std::lround(kHeroWall * ppu)));
    const QPainterPath top = t.map(m.Silhouette);
    const QPainterPath foot = top.translated(0.0, wall);
    Compose(target,
            SoftShape(target.size(), QTransform::fromTranslate(0.0, wall + kShadowReach * ppu), top,
                      QColor(0, 0, 0, 0xE0), kShadowBlur * ppu),
            QPainter::CompositionMode_SourceOver);
    Compose(target,
            SoftShape(target.size(), QTransform(), foot, Theme::Accent(), kFootGlowBlur * ppu,
                      kFootGlowWidth),
            QPainter::CompositionMode_Screen);
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(foot, QPen(Theme::Accent().lighter(130), kFootLine));
    const QRectF box = top.boundingRect();
    for (int k = wall; k >= 1; --k) {
        const double depth = static_cast<double>(k) / wall;
        QLinearGradient side(box.topLeft(), box.topRight());
        side.setColorAt(0.0, Theme::Edge().darker(static_cast<int>(115 + 90 * depth)));
        side.setColorAt(0.55, Theme::Edge().darker(static_cast<int>(100 + 90 * depth)));
        side.setColorAt(1.0, Theme::Backdrop());
        p.fillPath(top.translated(0.0, k), side);
    }
}

}  // namespace

QImage RenderHomeArt(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QTransform t = HeroPlacement(size);
    PaintHeroBackdrop(image, t);
    PaintHeroWall(image, t, BuildMouseModel());
    PaintMouse(image, t, {.Hero = true});
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace vantrel::skingen
