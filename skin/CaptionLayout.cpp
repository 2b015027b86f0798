#include "skin/CaptionLayout.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace vantrel {

namespace {

constexpr int kCaptionInset = 4;  // left and right aligned captions keep off the edge
constexpr int kGaugeFontSize = 8;
constexpr int kSmallestFontSize = 1;

QRectF ToQRectF(const SkinRect& r) {
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

// Where a control's caption goes and how, before any text is set.
struct CaptionFrame {
    QRectF Area;
    CaptionAlign Align = CaptionAlign::Centre;
    bool Wrap = false;
};

CaptionFrame FrameOf(const SkinControl& c) {
    switch (c.Kind) {
        case SkinControlKind::Gauge:
            return {ToQRectF(c.MainArea.Rect)};
        case SkinControlKind::Spin:
            return {ToQRectF(c.SpinAreas[0].Rect)};
        case SkinControlKind::Slider:
            return {ToQRectF(c.CaptionRect)};
        default:
            break;
    }
    QRectF area = ToQRectF(c.CaptionRect);
    if (c.Alignment == CaptionAlign::Left) {
        area.setLeft(area.left() + kCaptionInset);
    } else if (c.Alignment == CaptionAlign::Right) {
        area.setRight(area.right() - kCaptionInset);
    }
    return {area, c.Alignment, c.WordWrap};
}

QFont FontOf(const SkinControl& c, const QFont& face) {
    QFont font = face;
    if (c.Kind == SkinControlKind::Gauge) {
        font.setPointSize(kGaugeFontSize);
        font.setBold(true);
    } else {
        font.setPointSize(std::max(c.FontSize, kSmallestFontSize));
    }
    return font;
}

// The width and height of one line of text as drawn.
QSizeF LineSize(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    QSizeF size;
    if (line.isValid()) {
        line.setNumColumns(static_cast<int>(text.size()));
        size = {line.naturalTextWidth(), line.height()};
    }
    layout.endLayout();
    return size;
}

// The lines of text broken at the places the text allows, each no wider than width where it
// can be.
QStringList WrapLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

qreal AlignedLeft(const QRectF& area, CaptionAlign align, qreal width) {
    switch (align) {
        case CaptionAlign::Left:
            return area.left();
        case CaptionAlign::Right:
            return area.right() - width;
        default:
            return area.left() + (area.width() - width) / 2;
    }
}

}  // namespace

QRectF CaptionLayout::Bounds() const {
    QRectF bounds;
    for (const CaptionLine& line : Lines) {
        bounds = bounds.united(line.Box);
    }
    return bounds;
}

CaptionLayout LayOutCaption(const SkinControl& control, const QFont& face, QPaintDevice* device) {
    const CaptionFrame frame = FrameOf(control);
    CaptionLayout layout{.Font = FontOf(control, face), .Area = frame.Area};
    if (control.Caption.isEmpty()) {
        return layout;
    }
    const QStringList texts =
        frame.Wrap
            ? WrapLines(control.Caption, layout.Font, device, frame.Area.width())
            : QStringList{QFontMetricsF(layout.Font, device)
                              .elidedText(control.Caption, Qt::ElideRight, frame.Area.width())};
    qreal height = 0;
    for (const QString& text : texts) {
        const QSizeF size = LineSize(text, layout.Font, device);
        layout.Lines.push_back({text, QRectF(QPointF(), size)});
        height += size.height();
    }
    qreal top = frame.Area.top() + (frame.Area.height() - height) / 2;
    for (CaptionLine& line : layout.Lines) {
        const qreal width = line.Box.width();
        line.Box.moveTo(AlignedLeft(frame.Area, frame.Align, width), top);
        top += line.Box.height();
        layout.Fits = layout.Fits && frame.Area.contains(line.Box);
    }
    return layout;
}

}  // namespace vantrel
