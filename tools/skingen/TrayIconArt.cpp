/*
 * Draws the tray icon, a small mouse seen from above, in a bright version for connected and a grey
 * one with a red dot for not connected. RenderTrayIcon clears a square canvas, places the mouse
 * model on it through TrayPlacement and paints it in model units. The dot comes last, in plain
 * pixels, because it erases part of the mouse beneath it.
 */
#include "tools/skingen/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/skingen/MouseModel.h"
#include "tools/skingen/SkinTheme.h"
#include "tools/skingen/SoftLayers.h"

namespace vantrel::skingen {

namespace {

constexpr double kTrayStretch = 1.3;  // a chubbier mouse reads better at 16 pixels

// Maps the model's centre line, x = 0, to the middle of a pixel and its length to the height
// between the margins. At size 16 the margin is 1 and the centre 8 + 0.5 - 1 = 7.5, so the shell
// runs from y = 1 to 15. Only the width gets the extra stretch.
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
    // Cosmetic pens ignore the transform, so the rim stays 1.6 pixels wide at every size. The body
    // fill then covers its inner half.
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
    // At size 16 the radius is 3.2 and the centre 12.3, so the dot ends at 15.5, half a pixel from
    // the border.
    const double radius = size * 0.2;
    const double ring = std::max(1.0, size / 16.0);
    const QPointF centre(size - radius - 0.5, size - radius - 0.5);
    // The painter still carries the mouse's placement, while the dot is measured in pixels.
    p.resetTransform();
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, radius + ring, radius + ring);
    // Without this switch back, the dot would erase as well.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRadialGradient dot(centre - QPointF(radius, radius) * 0.3, radius * 1.3);
    dot.setColorAt(0.0, Theme::Danger().lighter(125));
    dot.setColorAt(1.0, Theme::Danger().darker(115));
    p.setBrush(dot);
    p.drawEllipse(centre, radius, radius);
}

}  // namespace

QImage RenderTrayIcon(int size, bool connected) {
    if (size <= 0) {
        return {};
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const MouseModel m = BuildMouseModel();
    {
        // The painter must finish before the icon is converted to straight alpha below.
        QPainter p(&icon);
        Prepare(p, TrayPlacement(size));
        PaintTrayMouse(p, m, connected);
        if (!connected) {
            PaintTrayDot(p, size);
        }
    }
    return icon.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace vantrel::skingen
