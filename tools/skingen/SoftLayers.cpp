/*
 * Draws paths on transparent layers, blurs them and lays them over a target picture. SoftShape
 * takes a layer from NewLayer, sets up its painter with Prepare and blurs the finished pixels;
 * InnerShade starts from such a layer and hands it to Compose. Paths, stroke widths and shifts are
 * in model units but blur radii are in pixels, with PixelsPerUnit converting between them. Compose
 * draws unscaled at the origin, so a layer must share its target's pixel grid.
 */
#include "tools/skingen/SoftLayers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vantrel::skingen {

namespace {

constexpr int kBoxPasses = 3;  // three box blurs come close to a Gaussian

// Averages each pixel over a window of 2 * radius + 1, rows first and then columns, keeping a
// running sum. Pixels must be 32-bit; premultiplied colour keeps transparent ones from tinting the
// result.
void BoxBlur(QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    const int stride = image.bytesPerLine() / static_cast<int>(sizeof(QRgb));
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    std::vector<QRgb> line(static_cast<size_t>(std::max(width, height)));
    const int window = 2 * radius + 1;
    // Pixels beyond the border count as transparent, so glows fade out at the picture's edge.
    auto pass = [&](QRgb* start, int count, int step) {
        // The pass overwrites its input, yet replaced pixels must still be subtracted later, so it
        // reads from a copy.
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
        // Primes the sum; the next loop adds the leading pixel before each write. With radius 1, a
        // lone opaque pixel leaves alpha 255 / 3 = 85 on itself and both neighbours.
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

}  // namespace

void Blur(QImage& image, double radius) {
    // At least 1, so a radius of 0.3 still blurs slightly; 2.5 becomes 3.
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

double PixelsPerUnit(const QTransform& transform, QPointF at) {
    const QLineF unit = transform.map(QLineF(at, at + QPointF(1.0, 0.0)));
    return unit.length();
}

void Compose(QImage& target, const QImage& layer, QPainter::CompositionMode mode, double opacity) {
    QPainter painter(&target);
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, layer);
}

QImage SoftShape(QSize size, const QTransform& transform, const QPainterPath& path,
                 const QColor& colour, double blurPixels, double strokeWidth) {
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

void InnerShade(QImage& target, const QTransform& transform, const QPainterPath& path,
                const QColor& colour, double width, QPointF shift) {
    // Half the stroke width, in pixels: width 2 at 10 pixels per unit gives 10.
    const double blur = width * PixelsPerUnit(transform, path.boundingRect().center()) / 2.0;
    // The translation stands first in the product, so shift applies in model units, before the
    // view transform.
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

}  // namespace vantrel::skingen
