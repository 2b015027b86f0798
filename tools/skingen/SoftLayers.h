#pragma once

// Soft layers: shapes drawn on a transparent layer, blurred, then laid over the picture. The
// glows, shadows and shading of every drawn picture are made of them.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QTransform>

namespace vantrel::skingen {

// Three box blurs of about radius pixels, close to a Gaussian.
void Blur(QImage& image, double radius);
// A transparent layer of the given size.
QImage NewLayer(QSize size);
// Antialiased, drawing in model units through transform.
void Prepare(QPainter& painter, const QTransform& transform);
// Pixels per model unit around `at`; also right for the perspective view near that point.
double PixelsPerUnit(const QTransform& transform, QPointF at);
void Compose(QImage& target, const QImage& layer, QPainter::CompositionMode mode,
             double opacity = 1.0);
// A blurred copy of `path`, filled (strokeWidth 0) or stroked, in model units.
QImage SoftShape(QSize size, const QTransform& transform, const QPainterPath& path,
                 const QColor& colour, double blurPixels, double strokeWidth = 0.0);
// Darkens the inside of `path` towards its edge, so flat shapes read as rounded or recessed;
// `shift` (model units) moves the darkness to the far side.
void InnerShade(QImage& target, const QTransform& transform, const QPainterPath& path,
                const QColor& colour, double width, QPointF shift = {});
QColor WithAlpha(QColor colour, int alpha);

}  // namespace vantrel::skingen
