/*
 * Draws small line symbols with QPainter, picked by name from a table of drawing functions.
 * DrawIcon looks the name up in Icons(), maps a unit square onto the middle of the caller's box,
 * sets the pen and runs the function it found. Those functions work in coordinates from 0 to 1
 * with y growing downwards, and rely on the transform, round-capped pen and empty brush set by
 * DrawIcon. Its restore at the end undoes whatever they change on the painter.
 */
#include "tools/skingen/SkinIcons.h"

#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>

namespace vantrel::skingen {

namespace {

using IconPainter = std::function<void(QPainter&, const QRectF&)>;

// Icons are drawn in a unit box scaled to the target.
const std::map<std::string, IconPainter>& Icons() {
    // Built on the first call and shared from then on, so the returned reference stays valid while
    // the program runs. The shapes must keep to unit coordinates: a pixel value such as 12 would
    // land twelve icon widths away.
    static const std::map<std::string, IconPainter> icons = {
        {"home",
         [](QPainter& p, const QRectF&) {
             QPainterPath path;
             path.moveTo(0.15, 0.5);
             path.lineTo(0.5, 0.18);
             path.lineTo(0.85, 0.5);
             p.drawPath(path);
             p.drawRect(QRectF(0.27, 0.47, 0.46, 0.38));
         }},
        {"mouse",
         [](QPainter& p, const QRectF&) {
             p.drawRoundedRect(QRectF(0.28, 0.12, 0.44, 0.76), 0.22, 0.22);
             p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.42));
             p.drawLine(QPointF(0.28, 0.42), QPointF(0.72, 0.42));
         }},
        {"tune",
         [](QPainter& p, const QRectF&) {
             for (double y : {0.28, 0.5, 0.72})
                 p.drawLine(QPointF(0.15, y), QPointF(0.85, y));
             // Filling with the pen's colour makes the knobs solid; they come after the lines so
             // that they cover them. The brush may stay set, as DrawIcon restores the painter.
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(0.35, 0.28), 0.07, 0.07);
             p.drawEllipse(QPointF(0.65, 0.5), 0.07, 0.07);
             p.drawEllipse(QPointF(0.45, 0.72), 0.07, 0.07);
         }},
        {"cpi",
         [](QPainter& p, const QRectF&) {
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock,
             // so this runs from 20 to 160 degrees. The arc's centre is 0.14 + 0.36 = 0.5 across
             // and 0.2 + 0.36 = 0.56 down, which is where the needle starts, so move both
             // together.
             p.drawArc(QRectF(0.14, 0.2, 0.72, 0.72), 20 * 16, 140 * 16);
             p.drawLine(QPointF(0.5, 0.56), QPointF(0.7, 0.34));
             p.drawEllipse(QPointF(0.5, 0.56), 0.04, 0.04);
         }},
        {"save",
         [](QPainter& p, const QRectF&) {
             p.drawLine(QPointF(0.5, 0.15), QPointF(0.5, 0.6));
             p.drawPolyline(
                 QPolygonF({QPointF(0.32, 0.44), QPointF(0.5, 0.62), QPointF(0.68, 0.44)}));
             p.drawPolyline(QPolygonF({QPointF(0.18, 0.62), QPointF(0.18, 0.84),
                                       QPointF(0.82, 0.84), QPointF(0.82, 0.62)}));
         }},
        {"load",
         [](QPainter& p, const QRectF&) {
             p.drawLine(QPointF(0.5, 0.62), QPointF(0.5, 0.17));
             p.drawPolyline(
                 QPolygonF({QPointF(0.32, 0.34), QPointF(0.5, 0.16), QPointF(0.68, 0.34)}));
             p.drawPolyline(QPolygonF({QPointF(0.18, 0.62), QPointF(0.18, 0.84),
                                       QPointF(0.82, 0.84), QPointF(0.82, 0.62)}));
         }},
        {"reset",
         [](QPainter& p, const QRectF&) {
             // Runs from 60 degrees through 270 more to 330, leaving a quarter open on the right.
             // The arc starts near (0.65, 0.24), so the arrowhead's corner at (0.66, 0.25) sits on
             // its end.
             p.drawArc(QRectF(0.2, 0.2, 0.6, 0.6), 60 * 16, 270 * 16);
             p.drawPolyline(
                 QPolygonF({QPointF(0.6, 0.14), QPointF(0.66, 0.25), QPointF(0.54, 0.3)}));
         }},
        {"resetall",
         [](QPainter& p, const QRectF&) {
             p.drawArc(QRectF(0.2, 0.2, 0.6, 0.6), 60 * 16, 270 * 16);
             p.drawPolyline(
                 QPolygonF({QPointF(0.6, 0.14), QPointF(0.66, 0.25), QPointF(0.54, 0.3)}));
             p.drawEllipse(QPointF(0.5, 0.5), 0.08, 0.08);
         }},
        {"minimise",
         [](QPainter& p, const QRectF&) { p.drawLine(QPointF(0.3, 0.55), QPointF(0.7, 0.55)); }},
        {"close",
         [](QPainter& p, const QRectF&) {
             p.drawLine(QPointF(0.32, 0.32), QPointF(0.68, 0.68));
             p.drawLine(QPointF(0.68, 0.32), QPointF(0.32, 0.68));
         }},
        {"globe",
         [](QPainter& p, const QRectF&) {
             p.drawEllipse(QRectF(0.18, 0.18, 0.64, 0.64));
             p.drawEllipse(QRectF(0.36, 0.18, 0.28, 0.64));
             p.drawLine(QPointF(0.18, 0.5), QPointF(0.82, 0.5));
         }},
        {"help",
         [](QPainter& p, const QRectF&) {
             p.drawEllipse(QRectF(0.18, 0.18, 0.64, 0.64));
             QPainterPath q;
             q.moveTo(0.4, 0.4);
             q.cubicTo(0.4, 0.26, 0.62, 0.26, 0.61, 0.41);
             q.cubicTo(0.6, 0.5, 0.5, 0.5, 0.5, 0.6);
             p.drawPath(q);
             // With a round-capped pen a point comes out as a dot as wide as the stroke.
             p.drawPoint(QPointF(0.5, 0.7));
         }},
        {"chevron",
         [](QPainter& p, const QRectF&) {
             p.drawPolyline(QPolygonF({QPointF(0.3, 0.4), QPointF(0.5, 0.6), QPointF(0.7, 0.4)}));
         }},
        {"sun",
         [](QPainter& p, const QRectF&) {
             p.drawEllipse(QPointF(0.5, 0.5), 0.16, 0.16);
             for (int i = 0; i < 8; ++i) {
                 // Eight rays 45 degrees apart, from 0.26 to 0.36 away from the centre; the disc
                 // ends at 0.16, so a gap remains.
                 const double a = i * M_PI / 4;
                 p.drawLine(QPointF(0.5 + 0.26 * std::cos(a), 0.5 + 0.26 * std::sin(a)),
                            QPointF(0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a)));
             }
         }},
        {"wave",
         [](QPainter& p, const QRectF&) {
             QPainterPath path;
             path.moveTo(0.12, 0.5);
             for (int i = 1; i <= 40; ++i) {
                 const double x = 0.12 + 0.76 * i / 40.0;
                 // One full sine period over the width, in 40 straight steps. The minus sign lifts
                 // the first half, as y grows downwards: at i = 10, x is 0.31 and y is 0.5 - 0.22
                 // = 0.28.
                 path.lineTo(x, 0.5 - 0.22 * std::sin((x - 0.12) / 0.76 * 2 * M_PI));
             }
             p.drawPath(path);
         }},
        {"bulb",
         [](QPainter& p, const QRectF&) {
             p.drawEllipse(QRectF(0.3, 0.14, 0.4, 0.42));
             p.drawLine(QPointF(0.42, 0.62), QPointF(0.58, 0.62));
             p.drawLine(QPointF(0.44, 0.74), QPointF(0.56, 0.74));
         }},
        {"macro",
         [](QPainter& p, const QRectF&) {
             p.drawRoundedRect(QRectF(0.12, 0.3, 0.76, 0.42), 0.06, 0.06);
             for (double x : {0.26, 0.42, 0.58, 0.74})
                 p.drawPoint(QPointF(x, 0.44));
             p.drawLine(QPointF(0.3, 0.58), QPointF(0.7, 0.58));
         }},
        {"record",
         [](QPainter& p, const QRectF&) {
             p.setBrush(p.pen().color());
             p.drawEllipse(QPointF(0.5, 0.5), 0.2, 0.2);
         }},
        {"plus",
         [](QPainter& p, const QRectF&) {
             p.drawLine(QPointF(0.5, 0.25), QPointF(0.5, 0.75));
             p.drawLine(QPointF(0.25, 0.5), QPointF(0.75, 0.5));
         }},
        {"minus",
         [](QPainter& p, const QRectF&) { p.drawLine(QPointF(0.25, 0.5), QPointF(0.75, 0.5)); }},
        {"up",
         [](QPainter& p, const QRectF&) {
             p.setBrush(p.pen().color());
             p.drawPolygon(QPolygonF({QPointF(0.3, 0.62), QPointF(0.5, 0.36), QPointF(0.7, 0.62)}));
         }},
        {"down",
         [](QPainter& p, const QRectF&) {
             p.setBrush(p.pen().color());
             p.drawPolygon(QPolygonF({QPointF(0.3, 0.38), QPointF(0.5, 0.64), QPointF(0.7, 0.38)}));
         }},
        {"list",
         [](QPainter& p, const QRectF&) {
             for (double y : {0.3, 0.5, 0.7})
                 p.drawLine(QPointF(0.22, y), QPointF(0.78, y));
         }},
    };
    return icons;
}

}  // namespace

void DrawIcon(QPainter& painter, const std::string& name, const QRectF& box, const QColor& colour) {
    const auto it = Icons().find(name);
    if (it == Icons().end()) {
        return;
    }
    // The shorter side sets the scale and the icon is centred along the longer one: a 24x16 box
    // gives a 16-pixel icon with 4 pixels free left and right. The box must not be empty, because
    // the pen width is divided by this value.
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side, side);
    // The pen is scaled along with the shapes, so dividing by side keeps strokes 1.8 wide in the
    // caller's units at every icon size: for side 20 the width is 0.09, and 0.09 * 20 = 1.8.
    QPen pen(colour, 1.8 / side);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    it->second(painter, box);
    painter.restore();
}

}  // namespace vantrel::skingen
