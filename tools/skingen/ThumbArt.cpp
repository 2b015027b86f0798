#include "tools/skingen/SkinArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/skingen/SkinTheme.h"

namespace vantrel::skingen {

namespace {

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

}  // namespace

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

}  // namespace vantrel::skingen
