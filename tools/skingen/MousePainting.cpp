#include "tools/skingen/MousePainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "tools/skingen/MouseModel.h"
#include "tools/skingen/SkinTheme.h"
#include "tools/skingen/SoftLayers.h"

namespace vantrel::skingen {

namespace {

// How the shell and the channel are shaded, in model units.
constexpr QPointF kShellShadeShift(-3.0, -4.0);  // light from the upper left
constexpr QPointF kChannelShadeShift(0.0, 3.0);  // the channel's front lip overhangs

void PaintShellBody(QPainter& p, const MouseModel& m) {
    // Light from the upper left: bright nose, the rear falling off into the background.
    QLinearGradient body(QPointF(-kShellHalfWidth, 0.0), QPointF(kShellHalfWidth, kShellLength));
    body.setColorAt(0.0, Theme::PanelRaised().lighter(125));
    body.setColorAt(0.5, Theme::Panel());
    body.setColorAt(1.0, Theme::Backdrop());
    p.fillPath(m.Shell, body);
    // The palm hump catches a broad soft highlight.
    QRadialGradient hump(QPointF(-10.0, 108.0), 48.0);
    hump.setColorAt(0.0, QColor(255, 255, 255, 0x1C));
    hump.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(m.Shell, hump);
    // A long soft sheen down the left of the back, where the dome turns towards the light.
    constexpr double kSheenStretch = 3.2;
    QRadialGradient sheen(QPointF(0.0, 0.0), 12.0);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 0x14));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    QBrush streak(sheen);
    streak.setTransform(QTransform::fromScale(1.0, kSheenStretch) * QTransform().rotate(8.0) *
                        QTransform::fromTranslate(-24.0, 100.0));
    p.fillPath(m.Shell, streak);
}

QBrush PartBrush(const QRectF& box, bool lit, double lift) {
    QLinearGradient face(box.topLeft(), box.bottomRight());
    if (lit) {
        face.setColorAt(0.0, Theme::Accent().lighter(115));
        face.setColorAt(0.6, Theme::AccentDeep());
        face.setColorAt(1.0, Theme::AccentDeep().darker(150));
    } else {
        face.setColorAt(0.0, Theme::PanelRaised().lighter(static_cast<int>(100 + lift)));
        face.setColorAt(1.0, Theme::Panel());
    }
    return face;
}

void PaintMainButton(QPainter& p, const QPainterPath& path, bool lit) {
    constexpr double kLift = 30.0;  // the buttons are a shade lighter than the body
    p.fillPath(path, PartBrush(path.boundingRect(), lit, kLift));
    // Gloss band along the nose.
    QLinearGradient gloss(QPointF(0.0, 0.0), QPointF(0.0, kButtonRearFlank));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 0x22));
    gloss.setColorAt(0.35, QColor(255, 255, 255, 0x06));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(path, gloss);
}

void Outline(QPainter& p, const QPainterPath& path, const QColor& colour, double width) {
    p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void HairLine(QPainter& p, const QPainterPath& path, const QBrush& brush) {
    QPen pen(brush, 1.0);
    pen.setCosmetic(true);
    p.strokePath(path, pen);
}

// A top-lit 1-pixel edge: bright along the front of `path`, gone towards its rear.
QBrush TopLight(const QRectF& box, int alpha) {
    QLinearGradient light(box.topLeft(), box.bottomLeft());
    light.setColorAt(0.0, QColor(255, 255, 255, alpha));
    light.setColorAt(1.0, QColor(255, 255, 255, alpha / 6));
    return light;
}

// Ridges closer together towards the ends, as on a turning cylinder.
void PaintRidges(QPainter& p) {
    constexpr int kRidges = 15;
    constexpr double kRidgeWidth = 0.55;
    const double radius = kWheel.height() / 2.0;
    const double centre = kWheel.center().y();
    for (int i = 1; i < kRidges; ++i) {
        const double angle = std::numbers::pi * (static_cast<double>(i) / kRidges - 0.5);
        const double y = centre + radius * std::sin(angle);
        const int shade = static_cast<int>(0x70 * std::cos(angle)) + 0x30;
        p.setPen(QPen(QColor(0, 0, 0, shade), kRidgeWidth));
        p.drawLine(QPointF(kWheel.left(), y), QPointF(kWheel.right(), y));
        p.setPen(QPen(QColor(255, 255, 255, shade / 3), kRidgeWidth * 0.6));
        p.drawLine(QPointF(kWheel.left(), y + kRidgeWidth),
                   QPointF(kWheel.right(), y + kRidgeWidth));
    }
}

void PaintWheel(QPainter& p, bool lit) {
    const QPainterPath wheel = RoundedRect(kWheel, kWheelRadius);
    // A cylinder seen from above: light in the middle, dark where it turns away.
    QLinearGradient roll(kWheel.topLeft(), kWheel.bottomLeft());
    const QColor middle = lit ? Theme::Accent().lighter(130) : QColor(0x55, 0x5D, 0x6C);
    const QColor ends = lit ? Theme::AccentDeep().darker(160) : Theme::Field();
    roll.setColorAt(0.0, ends);
    roll.setColorAt(0.45, middle);
    roll.setColorAt(0.55, middle);
    roll.setColorAt(1.0, ends);
    p.fillPath(wheel, roll);
    p.save();
    p.setClipPath(wheel);
    PaintRidges(p);
    // Side shading rounds the wheel's edges.
    QLinearGradient sides(kWheel.topLeft(), kWheel.topRight());
    sides.setColorAt(0.0, QColor(0, 0, 0, 0x70));
    sides.setColorAt(0.25, QColor(0, 0, 0, 0));
    sides.setColorAt(0.75, QColor(0, 0, 0, 0));
    sides.setColorAt(1.0, QColor(0, 0, 0, 0x70));
    p.fillPath(wheel, sides);
    p.restore();
    Outline(p, wheel, QColor(0, 0, 0, 0x90), 0.5);
}

void PaintSmallPart(QPainter& p, const QPainterPath& path, bool lit) {
    constexpr double kLift = 45.0;
    const QRectF box = path.boundingRect();
    Outline(p, path, QColor(0, 0, 0, 0xB0), 1.1);
    p.fillPath(path, PartBrush(box, lit, kLift));
    HairLine(p, path, TopLight(box, 0x40));
}

void PaintChannel(QPainter& p, const MouseModel& m) {
    QLinearGradient well(kChannel.topLeft(), kChannel.bottomLeft());
    well.setColorAt(0.0, Theme::Backdrop().darker(130));
    well.setColorAt(1.0, Theme::Field());
    p.fillPath(m.Channel, well);
}

// The thin accent strip round the rear, on a line just inside the outline.
QPainterPath TailStrip(bool hero) {
    constexpr double kInset = 0.90;
    constexpr QPointF kPivot(0.0, 104.0);  // shrinks the outline towards the palm
    constexpr double kHeroFrom = 112.0;    // where the strip starts, from the front
    constexpr double kPlainFrom = 136.0;
    QTransform inset;
    inset.translate(kPivot.x(), kPivot.y());
    inset.scale(kInset, kInset);
    inset.translate(-kPivot.x(), -kPivot.y());
    const QPainterPath inner = inset.map(ShellPath());
    QPainterPath rear;
    rear.addRect(QRectF(-100.0, hero ? kHeroFrom : kPlainFrom, 200.0, 100.0));
    QPainterPathStroker stroker;
    stroker.setWidth(hero ? 1.4 : 1.1);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(inner).intersected(rear);
}

// Shell, its shading and the main buttons.
void PaintBody(QImage& target, const QTransform& t, const MouseModel& m, const MouseLook& look) {
    if (!look.Hero) {
        // Contact shadow, a little lower than the mouse.
        const double ppu = PixelsPerUnit(t, kShellCentre);
        Compose(target,
                SoftShape(target.size(), QTransform::fromTranslate(0.0, kShadowDrop) * t,
                          m.Silhouette, QColor(0, 0, 0, 0xD0), kShadowBlur * ppu),
                QPainter::CompositionMode_SourceOver);
    }
    {
        QPainter p(&target);
        Prepare(p, t);
        Outline(p, m.Silhouette, QColor(0, 0, 0, 0xC0), 1.2);
        PaintShellBody(p, m);
    }
    InnerShade(target, t, m.Shell, QColor(0, 0, 0, 0xA0), 9.0, kShellShadeShift);
    QPainter p(&target);
    Prepare(p, t);
    // Grooves first, then the button faces leave them as dark seams.
    Outline(p, m.Left, QColor(0, 0, 0, 0xC0), kPartGap);
    Outline(p, m.Right, QColor(0, 0, 0, 0xC0), kPartGap);
    PaintMainButton(p, m.Left, look.Lit == kMouseLeft);
    PaintMainButton(p, m.Right, look.Lit == kMouseRight);
    HairLine(p, m.Left, TopLight(m.Left.boundingRect(), 0x30));
    HairLine(p, m.Right, TopLight(m.Right.boundingRect(), 0x30));
}

// The channel with the wheel and the CPI button, and the side buttons.
void PaintSmallParts(QImage& target, const QTransform& t, const MouseModel& m, int lit) {
    {
        QPainter p(&target);
        Prepare(p, t);
        PaintChannel(p, m);
    }
    InnerShade(target, t, m.Channel, QColor(0, 0, 0, 0xE0), 4.0, kChannelShadeShift);
    QPainter p(&target);
    Prepare(p, t);
    PaintWheel(p, lit == kMouseWheel);
    PaintSmallPart(p, m.Cpi, lit == kMouseCpi);
    PaintSmallPart(p, m.Back, lit == kMouseBack);
    PaintSmallPart(p, m.Forward, lit == kMouseForward);
    HairLine(p, m.Shell, TopLight(m.Shell.boundingRect(), 0x38));
}

// The tail light and the lit part's glow.
void PaintLights(QImage& target, const QTransform& t, const MouseModel& m, const MouseLook& look) {
    constexpr double kStripBlur = 2.5;  // model units
    constexpr double kPartBlur = 4.0;
    constexpr double kPartGlow = 0.85;
    const double ppu = PixelsPerUnit(t, kShellCentre);
    const QPainterPath strip = TailStrip(look.Hero);
    Compose(target, SoftShape(target.size(), t, strip, Theme::Accent(), kStripBlur * ppu),
            QPainter::CompositionMode_Screen);
    {
        QPainter p(&target);
        Prepare(p, t);
        p.fillPath(strip, Theme::Accent().lighter(130));
    }
    if (const QPainterPath* part = PartPath(m, look.Lit)) {
        Compose(target, SoftShape(target.size(), t, *part, Theme::Accent(), kPartBlur * ppu),
                QPainter::CompositionMode_Screen, kPartGlow);
        QPainter p(&target);
        Prepare(p, t);
        HairLine(p, *part, Theme::Accent().lighter(150));
    }
}

}  // namespace

void PaintMouse(QImage& target, const QTransform& t, const MouseLook& look) {
    const MouseModel m = BuildMouseModel();
    PaintBody(target, t, m, look);
    PaintSmallParts(target, t, m, look.Lit);
    PaintLights(target, t, m, look);
}

void PaintVignette(QImage& target) {
    QPainter p(&target);
    // Fades into the panel colour at the edges, so the picture sits seamlessly on its panel.
    p.fillRect(target.rect(), Theme::Panel());
    const QRectF box = target.rect();
    QRadialGradient vignette(box.center(), std::min(box.width(), box.height()) / 2.0);
    vignette.setColorAt(0.0, Theme::Panel().lighter(135));
    vignette.setColorAt(0.7, Theme::Panel());
    vignette.setColorAt(1.0, Theme::Panel());
    p.fillRect(box, vignette);
}

QImage RenderMouseImage(QSize size, int lit) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    PaintVignette(image);
    PaintMouse(image, MousePlacement(size), {.Lit = lit});
    return image.convertToFormat(QImage::Format_RGB32);
}

QRect MouseButtonRect(QSize size, int button) {
    const MouseModel m = BuildMouseModel();
    const QPainterPath* part = PartPath(m, button);
    if (part == nullptr) {
        return {};
    }
    return MousePlacement(size).map(*part).boundingRect().toAlignedRect();
}

}  // namespace vantrel::skingen
