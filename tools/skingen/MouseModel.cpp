/*
 * Builds the mouse's outlines as painter paths in model units and works out the transform that
 * fits them into a picture. One table of Bézier segments for the right half drives everything:
 * mirrored, it gives the closed shell, and sampled, it gives the flank position that the side
 * buttons follow. BuildMouseModel cuts the main buttons out of that shell and adds the remaining
 * parts from the header's constants. Callers then pick a part by number and map it through the
 * placement transform, so a change to the table moves shell, buttons and silhouette together.
 */
#include "tools/skingen/MouseModel.h"

#include <QPolygonF>
#include <array>
#include <cmath>
#include <numbers>

namespace vantrel::skingen {

namespace {

struct Segment {
    QPointF Control1;
    QPointF Control2;
    QPointF End;
};
// Right half of the outline from the front tip to the rear tip: rounded nose, a slight waist
// where the fingers grip, the widest part under the palm.
constexpr QPointF kFrontTip(0.0, 0.0);
// Each segment starts at the End of the one before, the first at kFrontTip. Keep y rising along
// the table, because HalfWidthAt returns the first crossing it meets.
constexpr std::array<Segment, 4> kRightOutline = {{
    {{20.0, 0.0}, {34.0, 5.0}, {38.0, 24.0}},
    {{40.5, 36.0}, {39.0, 60.0}, {40.0, 76.0}},
    {{41.2, 95.0}, {48.0, 104.0}, {47.5, 124.0}},
    {{46.9, 148.0}, {27.0, 160.0}, {0.0, 160.0}},
}};

QPointF Mirror(QPointF point) {
    return {-point.x(), point.y()};
}

QPointF CubicAt(QPointF p0, const Segment& s, double t) {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * s.Control1 + 3.0 * u * t * t * s.Control2 +
           t * t * t * s.End;
}

// Half the shell's width at depth y (the outline's y grows monotonically along each half).
double HalfWidthAt(double y) {
    // The curve is treated as 64 straight chords per segment, and the width is interpolated
    // linearly on the chord that reaches y.
    constexpr int kSamples = 64;
    QPointF previous = kFrontTip;
    QPointF start = kFrontTip;
    for (const Segment& s : kRightOutline) {
        for (int i = 1; i <= kSamples; ++i) {
            const QPointF point = CubicAt(start, s, static_cast<double>(i) / kSamples);
            // The second test keeps the division below from meeting a zero height difference.
            if (point.y() >= y && point.y() > previous.y()) {
                const double t = (y - previous.y()) / (point.y() - previous.y());
                return previous.x() + t * (point.x() - previous.x());
            }
            previous = point;
        }
        start = s.End;
    }
    // Reached when y lies behind the rear tip, beyond 160.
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
        // Cosine spacing crowds points at the ends, where the outline bends most: for a 23-unit
        // button the first step is about 0.02 units, the middle ones about 0.75.
        const double t = (1.0 - std::cos(angle)) / 2.0;
        const double y = front + (rear - front) * t;
        const double along = std::abs(2.0 * t - 1.0);
        // Runs from 0 at both ends, where the outer and inner edges meet, to 1 halfway.
        const double thickness = std::pow(1.0 - std::pow(along, kEndRounding), 1.0 / kEndRounding);
        // At full thickness the edges lie 2.4 outside the flank and 3.6 inside it, so the middle
        // is 0.6 inside and half is 3.0.
        const double middle = -HalfWidthAt(y) - (kSideOut - kSideIn) / 2.0;
        const double half = (kSideOut + kSideIn) / 2.0 * thickness;
        outer << QPointF(middle - half, y);
        // Prepending reverses the inner edge, so outer followed by inner runs once round the pill
        // without crossing itself.
        inner.prepend(QPointF(middle + half, y));
    }
    QPainterPath path;
    path.addPolygon(outer + inner);
    path.closeSubpath();
    return path;
}

}  // namespace

QPainterPath ShellPath() {
    QPainterPath path(kFrontTip);
    for (const Segment& s : kRightOutline) {
        path.cubicTo(s.Control1, s.Control2, s.End);
    }
    // The left half goes back from rear to front, so each segment is reversed: its control points
    // swap places and it ends at its own start, mirrored.
    for (int i = static_cast<int>(kRightOutline.size()) - 1; i >= 0; --i) {
        const Segment& s = kRightOutline[i];
        const QPointF start = i > 0 ? kRightOutline[i - 1].End : kFrontTip;
        path.cubicTo(Mirror(s.Control2), Mirror(s.Control1), Mirror(start));
    }
    path.closeSubpath();
    return path;
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Order matters: Shell comes before Buttons, Buttons before Left and Right, and both side buttons
// before Silhouette.
MouseModel BuildMouseModel() {
    MouseModel m;
    m.Shell = ShellPath();
    constexpr double kBeyond = 70.0;  // reaches past the shell on every side
    QPainterPath front(QPointF(-kBeyond, -kBeyond));
    front.lineTo(kBeyond, -kBeyond);
    front.lineTo(kBeyond, kButtonRearFlank);
    // The curve passes halfway between control point and ends on the centre line: y = (68 + 48) /
    // 2 = 58.
    front.quadTo(QPointF(0.0, kButtonRearControl), QPointF(-kBeyond, kButtonRearFlank));
    front.closeSubpath();
    m.Buttons = m.Shell.intersected(front);
    const QPainterPath& zone = m.Buttons;
    m.Channel = RoundedRect(kChannel, kChannelRadius);
    // The buttons' inner edges follow the channel and then run straight back to their rear edge.
    const QRectF around = kChannel.adjusted(-kPartGap, -kPartGap, kPartGap, kPartGap);
    QPainterPath tail;
    // Starting at the channel's middle, y = 33, the strip covers the rounded rear corners of the
    // cut and reaches 103, well past the buttons' rear edge.
    tail.addRect(QRectF(around.left(), around.center().y(), around.width(), kBeyond));
    const QPainterPath cut = RoundedRect(around, kChannelRadius + kPartGap).united(tail);
    QPainterPath leftHalf;
    // Ends at x = -0.9; the right half starts at 0.9, leaving a 1.8-unit split ahead of the
    // channel.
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

// The result points into m, so it must not outlive the model.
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

QTransform MousePlacement(QSizeF size) {
    constexpr double kFillWidth = 0.80;
    constexpr double kFillHeight = 0.86;
    const double span = 2.0 * (kShellHalfWidth + kSideOut);
    // The tighter direction wins: for 200 x 200, width allows 160 / 104.8 = 1.53 and height 172 /
    // 160 = 1.075, so the scale is 1.075.
    const double scale =
        std::min(size.width() * kFillWidth / span, size.height() * kFillHeight / kShellLength);
    QTransform transform;
    // QTransform applies the last call first: the shell's centre moves to the origin, is scaled
    // there, then lands in the picture's middle.
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    transform.scale(scale, scale);
    transform.translate(-kShellCentre.x(), -kShellCentre.y());
    return transform;
}

}  // namespace vantrel::skingen
