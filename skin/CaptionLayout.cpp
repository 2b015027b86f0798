#include "skin/CaptionLayout.h"

#include <QTextLayout>
#include <algorithm>

#include "skin/SkinControl.h"
#include "skin/SkinLogging.h"

namespace vantrel {

namespace {

constexpr int kCaptionInset = 4;  // captions keep off the edges of their control
// A caption too long for its control shrinks in these steps, down to the smallest size that is
// still read comfortably; it is never cut short.
constexpr qreal kPointSizeStep = 0.5;
constexpr qreal kSmallestPointSize = 6;
// Invisible, and no line may break on either side of it.
constexpr QChar kWordJoiner(0x2060);

QRectF ToQRectF(const SkinRect& r) {
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

// Where a control's caption goes and how, before any text is set.
struct CaptionFrame {
    QRectF Area;
    CaptionAlign Align = CaptionAlign::Centre;
    bool Wrap = false;
};

CaptionFrame FrameOf(const CaptionPlacement& placement) {
    CaptionFrame frame{
        .Area = ToQRectF(placement.Rect), .Align = placement.Align, .Wrap = placement.Wrap};
    if (!placement.Framed) {
        return frame;
    }
    if (placement.LeadingIcon) {
        frame.Area.setLeft(frame.Area.left() + frame.Area.height());
    }
    frame.Area.adjust(kCaptionInset, 0, -kCaptionInset, 0);
    return frame;
}

QFont FontOf(const CaptionPlacement& placement, const QFont& face) {
    QFont font = face;
    font.setPointSize(std::max(placement.FontSize, 1));
    if (placement.Bold) {
        font.setBold(true);
    }
    return font;
}

// Which marks hold the words on either side of them together.
enum class Joins { HyphensAndSlashes, Hyphens };

bool IsHyphen(QChar c) {
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x2013);
}

// A hyphen or dash inside a word or file name ("70-vantrel.rules", "0–255") and, where asked, a
// slash in a path ("/dev/hidraw0") hold their neighbours together: a line breaks only where a
// space or the script allows it.
QString JoinWords(const QString& text, Joins joins) {
    QString joined;
    joined.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text[i];
        const bool joining =
            IsHyphen(text[i]) || (joins == Joins::HyphensAndSlashes && text[i] == u'/');
        if (joining && i + 1 < text.size() && !text[i + 1].isSpace()) {
            joined += kWordJoiner;
        }
    }
    return joined;
}

// The width and height of one line of text as drawn.
QSizeF LineSize(const QString& text, const QFont& font, const QPaintDevice* device) {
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

// The lines of text broken where the text allows, each no wider than width where it can be.
QStringList WrapLines(const QString& text, Joins joins, const QFont& font,
                      const QPaintDevice* device, qreal width) {
    const QString joined = JoinWords(text, joins);
    QTextLayout layout(joined, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back(
            joined.mid(line.textStart(), line.textLength()).remove(kWordJoiner).trimmed());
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

// The caption's lines at the layout's font, placed in the frame; false when one is outside it.
bool SetLines(CaptionLayout& layout, const QString& text, Joins joins, const CaptionFrame& frame,
              const QPaintDevice* device) {
    const QStringList texts = frame.Wrap
                                  ? WrapLines(text, joins, layout.Font, device, frame.Area.width())
                                  : QStringList{text};
    layout.Lines.clear();
    qreal height = 0;
    for (const QString& line : texts) {
        const QSizeF size = LineSize(line, layout.Font, device);
        layout.Lines.push_back({line, QRectF(QPointF(), size)});
        height += size.height();
    }
    // The block is centred across the frame, each line aligned in it.
    qreal top = frame.Area.top() + (frame.Area.height() - height) / 2;
    bool inside = true;
    for (CaptionLine& line : layout.Lines) {
        line.Box.moveTo(AlignedLeft(frame.Area, frame.Align, line.Box.width()), top);
        top += line.Box.height();
        inside = inside && frame.Area.contains(line.Box);
    }
    return inside;
}

}  // namespace

QRectF CaptionLayout::Bounds() const {
    QRectF bounds;
    for (const CaptionLine& line : Lines) {
        bounds = bounds.united(line.Box);
    }
    return bounds;
}

CaptionLayout LayOutCaption(const SkinControl& control, const QFont& face,
                            const QPaintDevice* device) {
    return LayOutCaption(control, control.Placement(), face, device);
}

CaptionLayout LayOutCaption(const SkinControl& control, const CaptionPlacement& placement,
                            const QFont& face, const QPaintDevice* device) {
    const CaptionFrame frame = FrameOf(placement);
    CaptionLayout layout{.Font = FontOf(placement, face), .Area = frame.Area};
    if (control.Caption.isEmpty()) {
        return layout;
    }
    const qreal largest = layout.Font.pointSizeF();
    const qreal smallest = std::min(largest, kSmallestPointSize);
    // A path stays whole on its line where it can; one too long for any line breaks at a slash.
    for (const Joins joins : {Joins::HyphensAndSlashes, Joins::Hyphens}) {
        for (qreal size = largest;; size = std::max(smallest, size - kPointSizeStep)) {
            layout.Font.setPointSizeF(size);
            layout.Fits = SetLines(layout, control.Caption, joins, frame, device);
            if (layout.Fits || size <= smallest) {
                break;
            }
        }
        if (layout.Fits || !frame.Wrap) {
            break;
        }
    }
    if (!layout.Fits) {
        qCWarning(lcSkin) << "The caption" << control.Caption << "of"
                          << QString::fromStdString(control.Name)
                          << "does not fit its control even at" << smallest << "pt";
    }
    return layout;
}

}  // namespace vantrel
