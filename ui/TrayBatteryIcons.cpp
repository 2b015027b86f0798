/*
 * Draws a small battery over a base icon. A percentage becomes one of a few steps, and that step
 * with the charging flag decides both the drawing and the slot it is cached in. Icon() fills a
 * slot through Picture() on first use and returns the stored icon afterwards, while Picture()
 * itself keeps nothing.
 */
#include "ui/TrayBatteryIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace vantrel {

namespace {

constexpr int kFullPercent = 100;
constexpr int kSize = TrayBatteryIcons::kSize;
// The battery sits in the lower right corner, wide enough to read at 16 pixels.
constexpr QRectF kBody(kSize * 0.36, kSize * 0.62, kSize * 0.54, kSize * 0.32);
constexpr qreal kNubWidth = kSize * 0.07;
constexpr qreal kLine = kSize * 0.05;
const QColor kBacking(0, 0, 0, 200);
const QColor kOutline(Qt::white);
const QColor kEmptyFill(0xE0, 0x30, 0x30);
const QColor kLowFill(0xF0, 0x90, 0x20);
const QColor kGoodFill(0x40, 0xC0, 0x50);
const QColor kBolt(0xFF, 0xE0, 0x20);
constexpr int kLowStep = 1;

QColor FillOf(int step) {
    return step < kLowStep ? kEmptyFill : step == kLowStep ? kLowFill : kGoodFill;
}

// The outline is painted last so that it covers the edges of the fill. The fill takes (step + 1) /
// 5 of the inside: a fifth at step 0, the whole at step 4.
void DrawBattery(QPainter& painter, int step) {
    const QRectF nub(kBody.right(), kBody.center().y() - kBody.height() / 4, kNubWidth,
                     kBody.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBacking);
    painter.drawRoundedRect(kBody.adjusted(-kLine, -kLine, kLine, kLine), kLine, kLine);
    painter.drawRect(nub.adjusted(0, -kLine, kLine, kLine));
    painter.setBrush(kOutline);
    painter.drawRect(nub);
    const QRectF inside = kBody.adjusted(kLine, kLine, -kLine, -kLine);
    // Even the empty step shows a sliver, so it reads as a battery and not as a frame.
    const qreal share = static_cast<qreal>(step + 1) / kTrayBatterySteps;
    painter.setBrush(FillOf(step));
    painter.drawRect(QRectF(inside.topLeft(), QSizeF(inside.width() * share, inside.height())));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kOutline, kLine));
    painter.drawRect(kBody);
}

void DrawBolt(QPainter& painter) {
    const QPointF c = kBody.center();
    const qreal w = kBody.height() * 0.5;
    const qreal h = kBody.height() * 0.8;
    const QPolygonF bolt({c + QPointF(w * 0.2, -h), c + QPointF(-w * 0.6, h * 0.1),
                          c + QPointF(-w * 0.05, h * 0.1), c + QPointF(-w * 0.2, h),
                          c + QPointF(w * 0.6, -h * 0.1), c + QPointF(w * 0.05, -h * 0.1)});
    painter.setPen(QPen(kBacking, kLine / 2));
    painter.setBrush(kBolt);
    painter.drawPolygon(bolt);
}

}  // namespace

int TrayBatteryStep(int percent) {
    if (percent < 0) {
        return TrayBattery::kUnknown;
    }
    const int clamped = std::min(percent, kFullPercent);
    // Adding half of 100 before the integer division rounds to the nearest step: 12 gives 98 / 100
    // = 0, 13 gives 102 / 100 = 1, and 88 is the first to reach 4.
    return (clamped * (kTrayBatterySteps - 1) + kFullPercent / 2) / kFullPercent;
}

TrayBatteryIcons::TrayBatteryIcons(QIcon base) : base_(std::move(base)) {}

QImage TrayBatteryIcons::Picture(TrayBattery battery) {
    // An icon may return a smaller pixmap than asked for, so scaling forces the square that the
    // drawing coordinates assume.
    QImage image = base_.pixmap(QSize(kSize, kSize))
                       .toImage()
                       .scaled(kSize, kSize)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (battery.Step == TrayBattery::kUnknown && !battery.Charging) {
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBattery(painter, std::clamp(battery.Step, 0, kTrayBatterySteps - 1));
    if (battery.Charging) {
        DrawBolt(painter);
    }
    return image;
}

QIcon TrayBatteryIcons::Icon(TrayBattery battery) {
    if (battery.Step == TrayBattery::kUnknown && !battery.Charging) {
        return base_;
    }
    // Charging at an unknown level arrives as -1 and is clamped to 0, an empty battery with a
    // bolt. Charging pictures use the second half of the slots: step 2 is in slot 2, or slot 7
    // while charging.
    const int step = std::clamp(battery.Step, 0, kTrayBatterySteps - 1);
    QIcon& icon = icons_.at(step + (battery.Charging ? kTrayBatterySteps : 0));
    if (icon.isNull()) {
        icon = QIcon(QPixmap::fromImage(Picture({step, battery.Charging})));
    }
    return icon;
}

}  // namespace vantrel
