/*
 * Draws the battery picture for one charge state. RenderBatteryImage gets its rectangles from
 * BatteryGeometry, paints the outline and the nub, and then lets PaintCharge fill the inside. A
 * state outside 0..6 counts as unknown and gets dimmer lines and a dash in the middle instead. An
 * empty size gives a null image.
 */
#include "tools/skingen/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "tools/skingen/SkinTheme.h"

namespace vantrel::skingen {

namespace {

QColor Amber() {
    return QColor(0xF2, 0xA5, 0x3A);
}

constexpr int kChargeSteps = 7;  // states 0..6
constexpr int kAmberFrom = 2;
constexpr int kGoodFrom = 4;

// States 0 and 1 get the danger colour, 2 and 3 amber, 4 to 6 the good colour.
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
    // The pen straddles the centre line, so half the stroke is added to the margin: a line centred
    // on 2 covers pixels 1 to 3 exactly.
    const double edge = kMargin + kBatteryStroke / 2.0;
    BatteryShape shape;
    // The right side leaves room for margin, nub and half a stroke. At width 60 the nub is 5 wide,
    // the centre line ends at 53 and the stroke at 54, just where the nub begins.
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
    // One is added so that state 0 still shows a sliver, a seventh of the width, and state 6 fills
    // it all.
    fill.setWidth(inside.width() * (state + 1) / kChargeSteps);
    const QColor colour = ChargeColour(state);
    QLinearGradient face(fill.topLeft(), fill.bottomLeft());
    face.setColorAt(0.0, colour.lighter(125));
    face.setColorAt(0.5, colour);
    face.setColorAt(1.0, colour.darker(135));
    // Limited to half the width, so that the corners of a narrow charge do not overlap.
    const double radius = std::min(1.5, fill.width() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(fill, radius, radius);
}

}  // namespace

QImage RenderBatteryImage(QSize size, int state) {
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the RGB32 result has no alpha, so the panel colour
    // has to cover everything, including the area round the rounded corners.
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
    // The painter has to let go of the image before it is converted and returned.
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace vantrel::skingen
