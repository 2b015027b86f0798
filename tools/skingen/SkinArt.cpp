#include "tools/skingen/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/skingen/SkinTheme.h"

namespace vantrel::skingen {

namespace {

// ---------------------------------------------------------------------------------------------
// Soft layers: shapes drawn on a transparent layer, blurred, then laid over the picture.

constexpr int kBoxPasses = 3;  // three box blurs come close to a Gaussian

void BoxBlur(QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    const int stride = image.bytesPerLine() / static_cast<int>(sizeof(QRgb));
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> line(static_cast<size_t>(std::max(width, height)));
    const int window = 2 * radius + 1;
    // Pixels beyond the border count as transparent, so glows fade out at the picture's edge.
    auto pass = [&](QRgb* start, int count, int step) {
        for (int i = 0; i < count; ++i) {
            line[i] = start[i * step];
        }
        std::array<int, 4> sum{};
        auto add = [&](int index, int sign) {
            if (index < 0 || index >= count) {
                return;
            }
            const QRgb pixel = line[index];
            sum[0] += sign * qAlpha(pixel);
            sum[1] += sign * qRed(pixel);
            sum[2] += sign * qGreen(pixel);
            sum[3] += sign * qBlue(pixel);
        };
        for (int i = 0; i < radius; ++i) {
            add(i, 1);
        }
        for (int i = 0; i < count; ++i) {
            add(i + radius, 1);
            start[i * step] =
                qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    };
    for (int y = 0; y < height; ++y) {
        pass(bits + y * stride, width, 1);
    }
    for (int x = 0; x < width; ++x) {
        pass(bits + x, height, stride);
    }
}

void Blur(QImage& image, double radius) {
    const int box = std::max(1, static_cast<int>(std::lround(radius)));
    for (int i = 0; i < kBoxPasses; ++i) {
        BoxBlur(image, box);
    }
}

QImage NewLayer(QSize size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

void Prepare(QPainter& painter, const QTransform& transform) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
}

// Pixels per model unit around `at`; also right for the perspective view near that point.
double PixelsPerUnit(const QTransform& transform, QPointF at) {
    const QLineF unit = transform.map(QLineF(at, at + QPointF(1.0, 0.0)));
    return unit.length();
}

void Compose(QImage& target, const QImage& layer, QPainter::CompositionMode mode,
             double opacity = 1.0) {
    QPainter painter(&target);
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, layer);
}

// A blurred copy of `path`, filled (strokeWidth 0) or stroked, in model units.
QImage SoftShape(QSize size, const QTransform& transform, const QPainterPath& path,
                 const QColor& colour, double blurPixels, double strokeWidth = 0.0) {
    QImage layer = NewLayer(size);
    {
        QPainter painter(&layer);
        Prepare(painter, transform);
        if (strokeWidth > 0.0) {
            painter.strokePath(path, QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap));
        } else {
            painter.fillPath(path, colour);
        }
    }
    Blur(layer, blurPixels);
    return layer;
}

// Darkens the inside of `path` towards its edge, so flat shapes read as rounded or recessed;
// `shift` (model units) moves the darkness to the far side.
void InnerShade(QImage& target, const QTransform& transform, const QPainterPath& path,
                const QColor& colour, double width, QPointF shift = {}) {
    const double blur = width * PixelsPerUnit(transform, path.boundingRect().center()) / 2.0;
    QImage layer =
        SoftShape(target.size(), QTransform::fromTranslate(shift.x(), shift.y()) * transform, path,
                  colour, blur, width);
    {
        QPainter painter(&layer);
        Prepare(painter, transform);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillPath(path, Qt::black);
    }
    Compose(target, layer, QPainter::CompositionMode_SourceOver);
}

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// ---------------------------------------------------------------------------------------------
// The mouse, in model units: x = 0 on the centre line, y from 0 (front tip) to kShellLength
// (rear). The shell is symmetric; the side buttons sit on the left flank.

constexpr double kShellLength = 160.0;
constexpr double kShellHalfWidth = 50.0;
constexpr QPointF kShellCentre(0.0, kShellLength / 2.0);

struct Segment {
    QPointF Control1;
    QPointF Control2;
    QPointF End;
};
// Right half of the outline from the front tip to the rear tip: rounded nose, a slight waist
// where the fingers grip, the widest part under the palm.
constexpr QPointF kFrontTip(0.0, 0.0);
constexpr std::array<Segment, 4> kRightOutline = {{
    {{20.0, 0.0}, {34.0, 5.0}, {38.0, 24.0}},
    {{40.5, 36.0}, {39.0, 60.0}, {40.0, 76.0}},
    {{41.2, 95.0}, {48.0, 104.0}, {47.5, 124.0}},
    {{46.9, 148.0}, {27.0, 160.0}, {0.0, 160.0}},
}};

constexpr double kButtonSplit = 0.9;         // half the gap between the two main buttons
constexpr double kButtonRearFlank = 68.0;    // the main buttons end further back at the flanks
constexpr double kButtonRearControl = 48.0;  // than on the centre line
constexpr double kButtonRearCentre = (kButtonRearFlank + kButtonRearControl) / 2.0;
constexpr double kPartGap = 1.1;  // groove around the channel and between parts
constexpr QRectF kChannel(-8.5, 10.0, 17.0, 46.0);
constexpr double kChannelRadius = 7.0;
constexpr QRectF kWheel(-5.0, 13.5, 10.0, 26.0);
constexpr double kWheelRadius = 3.5;
constexpr QRectF kCpi(-3.6, 43.5, 7.2, 8.5);
constexpr double kCpiRadius = 2.4;
constexpr double kSideOut = 2.4;  // how far the side buttons stand out of the outline
constexpr double kSideIn = 3.6;   // and how far they reach onto the shell
constexpr double kForwardFront = 70.0;
constexpr double kForwardRear = 93.0;
constexpr double kBackFront = 96.0;
constexpr double kBackRear = 119.0;

QPointF Mirror(QPointF point) {
    return {-point.x(), point.y()};
}

QPointF CubicAt(QPointF p0, const Segment& s, double t) {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * s.Control1 + 3.0 * u * t * t * s.Control2 +
           t * t * t * s.End;
}

QPainterPath ShellPath() {
    QPainterPath path(kFrontTip);
    for (const Segment& s : kRightOutline) {
        path.cubicTo(s.Control1, s.Control2, s.End);
    }
    for (int i = static_cast<int>(kRightOutline.size()) - 1; i >= 0; --i) {
        const Segment& s = kRightOutline[i];
        const QPointF start = i > 0 ? kRightOutline[i - 1].End : kFrontTip;
        path.cubicTo(Mirror(s.Control2), Mirror(s.Control1), Mirror(start));
    }
    path.closeSubpath();
    return path;
}

// Half the shell's width at depth y (the outline's y grows monotonically along each half).
double HalfWidthAt(double y) {
    constexpr int kSamples = 64;
    QPointF previous = kFrontTip;
    QPointF start = kFrontTip;
    for (const Segment& s : kRightOutline) {
        for (int i = 1; i <= kSamples; ++i) {
            const QPointF point = CubicAt(start, s, static_cast<double>(i) / kSamples);
            if (point.y() >= y && point.y() > previous.y()) {
                const double t = (y - previous.y()) / (point.y() - previous.y());
                return previous.x() + t * (point.x() - previous.x());
            }
            previous = point;
        }
        start = s.End;
    }
    return 0.0;
}

// A side button: a pill that follows the left flank between depths front and rear.
QPainterPath SideButtonPath(double front, double rear) {
    constexpr int kSteps = 48;
    constexpr double kEndRounding = 4.0;  // superellipse power: squared-off ends, round corners
    QPolygonF outer;
    QPolygonF inner;
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = std::numbers::pi * i / kSteps;  // even spacing round the ends
        const double t = (1.0 - std::cos(angle)) / 2.0;
        const double y = front + (rear - front) * t;
        const double along = std::abs(2.0 * t - 1.0);
        const double thickness = std::pow(1.0 - std::pow(along, kEndRounding), 1.0 / kEndRounding);
        const double middle = -HalfWidthAt(y) - (kSideOut - kSideIn) / 2.0;
        const double half = (kSideOut + kSideIn) / 2.0 * thickness;
        outer << QPointF(middle - half, y);
        inner.prepend(QPointF(middle + half, y));
    }
    QPainterPath path;
    path.addPolygon(outer + inner);
    path.closeSubpath();
    return path;
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

struct MouseModel {
    QPainterPath Shell;
    QPainterPath Left;
    QPainterPath Right;
    QPainterPath Channel;
    QPainterPath Wheel;
    QPainterPath Cpi;
    QPainterPath Back;
    QPainterPath Forward;
    QPainterPath Buttons;     // the front of the shell that the main buttons cover
    QPainterPath Silhouette;  // shell and side buttons
};

MouseModel BuildMouseModel() {
    MouseModel m;
    m.Shell = ShellPath();
    constexpr double kBeyond = 70.0;  // reaches past the shell on every side
    QPainterPath front(QPointF(-kBeyond, -kBeyond));
    front.lineTo(kBeyond, -kBeyond);
    front.lineTo(kBeyond, kButtonRearFlank);
    front.quadTo(QPointF(0.0, kButtonRearControl), QPointF(-kBeyond, kButtonRearFlank));
    front.closeSubpath();
    m.Buttons = m.Shell.intersected(front);
    const QPainterPath& zone = m.Buttons;
    m.Channel = RoundedRect(kChannel, kChannelRadius);
    // The buttons' inner edges follow the channel and then run straight back to their rear edge.
    const QRectF around = kChannel.adjusted(-kPartGap, -kPartGap, kPartGap, kPartGap);
    QPainterPath tail;
    tail.addRect(QRectF(around.left(), around.center().y(), around.width(), kBeyond));
    const QPainterPath cut = RoundedRect(around, kChannelRadius + kPartGap).united(tail);
    QPainterPath leftHalf;
    leftHalf.addRect(QRectF(-kBeyond, -kBeyond, kBeyond - kButtonSplit, 2 * kBeyond + 100));
    QPainterPath rightHalf;
    rightHalf.addRect(QRectF(kButtonSplit, -kBeyond, kBeyond, 2 * kBeyond + 100));
    m.Left = zone.intersected(leftHalf).subtracted(cut);
    m.Right = zone.intersected(rightHalf).subtracted(cut);
    m.Wheel = RoundedRect(kWheel, kWheelRadius);
    m.Cpi = RoundedRect(kCpi, kCpiRadius);
    m.Back = SideButtonPath(kBackFront, kBackRear);
    m.Forward = SideButtonPath(kForwardFront, kForwardRear);
    m.Silhouette = m.Shell.united(m.Back).united(m.Forward);
    return m;
}

const QPainterPath* PartPath(const MouseModel& m, int part) {
    switch (part) {
        case kMouseLeft:
            return &m.Left;
        case kMouseRight:
            return &m.Right;
        case kMouseWheel:
            return &m.Wheel;
        case kMouseBack:
            return &m.Back;
        case kMouseForward:
            return &m.Forward;
        case kMouseCpi:
            return &m.Cpi;
        default:
            return nullptr;
    }
}

// Where the model sits in a picture of `size`: centred, as large as fits with room for its glow.
QTransform MousePlacement(QSizeF size) {
    constexpr double kFillWidth = 0.80;
    constexpr double kFillHeight = 0.86;
    const double span = 2.0 * (kShellHalfWidth + kSideOut);
    const double scale =
        std::min(size.width() * kFillWidth / span, size.height() * kFillHeight / kShellLength);
    QTransform transform;
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    transform.scale(scale, scale);
    transform.translate(-kShellCentre.x(), -kShellCentre.y());
    return transform;
}

// ---- Mouse painting ----

// Shadows and shading, in model units.
constexpr double kShadowDrop = 6.0;
constexpr double kShadowBlur = 5.0;
constexpr QPointF kShellShadeShift(-3.0, -4.0);  // light from the upper left
constexpr QPointF kChannelShadeShift(0.0, 3.0);  // the channel's front lip overhangs

struct MouseLook {
    int Lit = kMouseNone;
    bool Hero = false;  // longer light strip, and the caller draws the shadow
};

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

// ---------------------------------------------------------------------------------------------
// Battery

QColor Amber() {
    return QColor(0xF2, 0xA5, 0x3A);
}

constexpr int kChargeSteps = 7;  // states 0..6
constexpr int kAmberFrom = 2;
constexpr int kGoodFrom = 4;

QColor ChargeColour(int state) {
    if (state >= kGoodFrom) {
        return Theme::Good();
    }
    return state >= kAmberFrom ? Amber() : Theme::Danger();
}

struct BatteryShape {
    QRectF Body;  // centre line of the outline
    QRectF Nub;
    QRectF Inside;  // where the charge goes
};

constexpr double kBatteryStroke = 2.0;

// Outline and nub on whole pixels, one pixel clear of the picture's edge, so they stay crisp.
BatteryShape BatteryGeometry(QSizeF size) {
    constexpr double kMargin = 1.0;
    constexpr double kNubShare = 0.08;   // of the width
    constexpr double kNubHeight = 0.42;  // of the height
    constexpr double kGap = 1.5;         // between outline and charge
    const double nub = std::max(2.0, std::round(size.width() * kNubShare));
    const double edge = kMargin + kBatteryStroke / 2.0;
    BatteryShape shape;
    shape.Body =
        QRectF(QPointF(edge, edge),
               QPointF(size.width() - kMargin - nub - kBatteryStroke / 2.0, size.height() - edge));
    const double nubHeight = std::round(size.height() * kNubHeight);
    shape.Nub =
        QRectF(size.width() - kMargin - nub, (size.height() - nubHeight) / 2.0, nub, nubHeight);
    const double inset = kBatteryStroke / 2.0 + kGap;
    shape.Inside = shape.Body.adjusted(inset, inset, -inset, -inset);
    return shape;
}

void PaintCharge(QPainter& p, const QRectF& inside, int state) {
    QRectF fill = inside;
    fill.setWidth(inside.width() * (state + 1) / kChargeSteps);
    const QColor colour = ChargeColour(state);
    QLinearGradient face(fill.topLeft(), fill.bottomLeft());
    face.setColorAt(0.0, colour.lighter(125));
    face.setColorAt(0.5, colour);
    face.setColorAt(1.0, colour.darker(135));
    const double radius = std::min(1.5, fill.width() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(fill, radius, radius);
}

// ---------------------------------------------------------------------------------------------
// Slider thumb

constexpr double kKnobKeepMargin = 0.75;  // keeps pixel (0, h/2) outside the copied circle
constexpr double kKnobShadowDrop = 0.9;
constexpr double kKnobRingShare = 0.34;  // of the face radius

// The knob and its shadow, all within `keep` of `centre`.
void PaintKnob(QImage& scratch, QPointF centre, double keep) {
    const double face = keep - kKnobShadowDrop - 0.35;
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF shadowCentre = centre + QPointF(0.0, kKnobShadowDrop);
    QRadialGradient shadow(shadowCentre, keep);
    shadow.setColorAt(0.7, QColor(0, 0, 0, 0xA0));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(shadowCentre, keep, keep);
    QLinearGradient ring(centre - QPointF(0.0, face), centre + QPointF(0.0, face));
    ring.setColorAt(0.0, Theme::Accent().lighter(120));
    ring.setColorAt(1.0, Theme::AccentDeep());
    p.setBrush(ring);
    p.drawEllipse(centre, face, face);
    // The light face, its brightest point up and to the left.
    const double inner = face * (1.0 - kKnobRingShare);
    QRadialGradient light(centre - QPointF(inner, inner) * 0.4, inner * 1.6);
    light.setColorAt(0.0, Qt::white);
    light.setColorAt(0.6, Theme::Text());
    light.setColorAt(1.0, Theme::TextDim().lighter(115));
    p.setBrush(light);
    p.drawEllipse(centre, inner, inner);
}

// ---------------------------------------------------------------------------------------------
// Tray icon

constexpr double kTrayStretch = 1.3;  // a chubbier mouse reads better at 16 pixels

QTransform TrayPlacement(int size) {
    const double margin = std::max(1.0, size / 16.0);
    // An even size puts the centre line on a pixel's middle, so the button split stays sharp.
    const double centre = std::floor(size / 2.0) + 0.5 - (size % 2 == 0 ? 1.0 : 0.0);
    const double scale = (size - 2.0 * margin) / kShellLength;
    QTransform transform;
    transform.translate(centre, margin);
    transform.scale(scale * kTrayStretch, scale);
    return transform;
}

void PaintTrayMouse(QPainter& p, const MouseModel& m, bool connected) {
    QPen rim(QColor(0, 0, 0, 0x90), 1.6);
    rim.setCosmetic(true);
    p.strokePath(m.Shell, rim);
    QLinearGradient body(QPointF(0.0, 0.0), QPointF(0.0, kShellLength));
    body.setColorAt(0.0, connected ? Theme::Accent().lighter(115) : Theme::TextDim());
    body.setColorAt(1.0, connected ? Theme::AccentDeep() : Theme::Disabled());
    p.fillPath(m.Shell, body);
    QLinearGradient face(QPointF(0.0, 0.0), QPointF(0.0, kButtonRearFlank));
    face.setColorAt(0.0, connected ? Theme::Text() : Theme::Text().darker(120));
    face.setColorAt(1.0, connected ? QColor(0xC4, 0xD6, 0xEE) : Theme::TextDim().lighter(125));
    p.fillPath(m.Buttons, face);
    QPen seam(connected ? Theme::AccentDeep().darker(140) : Theme::Backdrop(), 1.0);
    seam.setCosmetic(true);
    p.setPen(seam);
    p.drawLine(QPointF(0.0, 0.0), QPointF(0.0, kButtonRearCentre));
    p.setPen(Qt::NoPen);
    p.setBrush(connected ? Theme::AccentDeep() : Theme::Disabled().darker(130));
    p.drawRoundedRect(kWheel, kWheel.width() / 2.0, kWheel.width() / 2.0);
}

// The red "not connected" dot in the lower right, cut free of the mouse by a clear ring.
void PaintTrayDot(QPainter& p, int size) {
    const double radius = size * 0.2;
    const double ring = std::max(1.0, size / 16.0);
    const QPointF centre(size - radius - 0.5, size - radius - 0.5);
    p.resetTransform();
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, radius + ring, radius + ring);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRadialGradient dot(centre - QPointF(radius, radius) * 0.3, radius * 1.3);
    dot.setColorAt(0.0, Theme::Danger().lighter(125));
    dot.setColorAt(1.0, Theme::Danger().darker(115));
    p.setBrush(dot);
    p.drawEllipse(centre, radius, radius);
}

// ---------------------------------------------------------------------------------------------
// Welcome page picture: the mouse turned and seen from above at a slant, standing on a floor.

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

QImage RenderBatteryImage(QSize size, int state) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Theme::Panel());
    const BatteryShape shape = BatteryGeometry(size);
    const bool known = state >= 0 && state < kChargeSteps;
    const QColor line = known ? Theme::TextDim() : Theme::Disabled();
    constexpr double kBodyRadius = 3.5;
    constexpr double kDashShare = 0.18;  // half the unknown dash, of the inside width
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(line, kBatteryStroke));
    p.setBrush(Theme::Field());
    p.drawRoundedRect(shape.Body, kBodyRadius, kBodyRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    p.drawRoundedRect(shape.Nub, 1.0, 1.0);
    if (known) {
        PaintCharge(p, shape.Inside, state);
    } else {
        const double half = shape.Inside.width() * kDashShare;
        const QPointF middle = shape.Inside.center();
        p.setPen(QPen(Theme::TextDim().darker(120), kBatteryStroke, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(middle - QPointF(half, 0.0), middle + QPointF(half, 0.0));
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage RenderThumb(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double keep = std::min(size.width(), size.height()) / 2.0 - kKnobKeepMargin;
    // Antialiased onto the panel colour, so edge pixels blend with the track, never the key.
    QImage scratch(size, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Theme::Panel());
    PaintKnob(scratch, centre, keep);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Theme::ThumbKey());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= keep) {
                image.setPixel(x, y, scratch.pixel(x, y));
            }
        }
    }
    return image;
}

QImage RenderTrayIcon(int size, bool connected) {
    if (size <= 0) {
        return {};
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const MouseModel m = BuildMouseModel();
    {
        QPainter p(&icon);
        Prepare(p, TrayPlacement(size));
        PaintTrayMouse(p, m, connected);
        if (!connected) {
            PaintTrayDot(p, size);
        }
    }
    return icon.convertToFormat(QImage::Format_ARGB32);
}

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
