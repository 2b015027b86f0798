/*
 * Draws a skin from its layout and writes the pictures and skin files to two folders. For each of
 * four looks RenderLook paints the background, then the decorations, then the controls, all in
 * that one look, so a picture shows the whole window in a single state. RenderSkin saves it as a
 * bitmap in one folder and as a JPEG in the other, then adds a mask for rounded corners and a text
 * file listing pictures and control rectangles. The drawing helpers share one painter and do not
 * put back the pen and brush they change, so each sets its own.
 */
#include "tools/skingen/SkinRenderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/skingen/JpegWriter.h"
#include "tools/skingen/SkinArt.h"
#include "tools/skingen/SkinIcons.h"
#include "tools/skingen/SkinTheme.h"

namespace vantrel::skingen {

namespace {

constexpr double kButtonRadius = 8;
constexpr double kPillRadius = 14;
constexpr int kSpinArrowColumn = 16;
constexpr int kCheckBox = 18;
constexpr int kGrooveHeight = 4;
// The installed state pictures. Halved colour smears the accent glows and the edges of coloured
// text: at any quality it left some pictures more than 2 levels off on average. With full colour,
// 92 keeps every picture within 1 level on average and every 32-pixel tile within about 4, for
// about 1 MB for all skins.
constexpr int kDistQuality = 92;
constexpr ChromaSampling kDistSampling = ChromaSampling::Full;

using T = Theme;

// Moving the edges in by half a pixel puts a 1-pixel pen on pixel centres, so outlines stay crisp
// and inside the control: a rectangle at x 10, 100 wide, becomes 10.5 to 109.5, and the stroke
// covers pixels 10 to 109.
QRectF Inner(const QRect& r, double by = 0.5) {
    return QRectF(r).adjusted(by, by, -by, -by);
}

// The gradient is fixed to the painter's coordinates, not to the shape, so r must be the rectangle
// that is then filled.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A raised rounded face: gradient, 1-pixel edge and a light top line.
void Face(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
          const QColor& edge) {
    p.setPen(QPen(edge, 1));
    p.setBrush(Vertical(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(T::Highlight(), 1));
    // The line stops one radius short of each side to stay out of the rounded corners. For a round
    // dot, whose radius is half its width, it shrinks to a point.
    p.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));
}

// Three strokes over the same outline, widest and faintest first: widths 6, 4 and 2 with alpha 28,
// 56 and 84. They add up to about 53 percent accent on the line and fade to 11 percent at the rim.
// Half of the widest stroke falls outside, so the light reaches 3 pixels beyond r and can tint
// what lies closer than that.
void Glow(QPainter& p, const QRectF& r, double radius) {
    for (int i = 3; i >= 1; --i) {
        QColor c = T::Accent();
        c.setAlpha(28 * (4 - i));
        p.setPen(QPen(c, i * 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
}

// The common button look by state: raised, glowing, filled accent, dimmed.
void ButtonLook(QPainter& p, const QRectF& r, double radius, Look look) {
    switch (look) {
        case Look::Normal:
            Face(p, r, radius, T::PanelRaised(), T::Panel(), T::Edge());
            break;
        case Look::Over:
            Face(p, r, radius, T::PanelRaised().lighter(115), T::Panel(), T::Accent());
            // Comes after Face so that the light tints the finished edge instead of being covered
            // by the fill.
            Glow(p, r, radius);
            break;
        case Look::Down:
            Face(p, r, radius, T::Accent(), T::AccentDeep(), T::Accent().lighter(130));
            break;
        case Look::Disable:
            Face(p, r, radius, T::Panel(), T::Panel(), T::Panel().lighter(120));
            break;
    }
}

QColor IconColour(Look look) {
    switch (look) {
        case Look::Over:
            return T::Accent().lighter(125);
        case Look::Down:
            return T::Text();
        case Look::Disable:
            return T::Disabled();
        default:
            return T::TextDim();
    }
}

void Text(QPainter& p, const QRectF& r, const QString& text, Look look, int pixelSize = 12,
          bool bold = true) {
    QFont font = p.font();
    // Pixel size, not point size, so the text does not grow with the screen resolution. The font
    // stays set on the painter, but each call sets size and weight again.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(look == Look::Disable ? T::Disabled()
                                   : (look == Look::Normal ? T::TextDim() : T::Text()));
    p.drawText(r, Qt::AlignCenter, text);
}

void Inset(QPainter& p, const QRectF& r, double radius, Look look) {
    const QColor edge = look == Look::Over || look == Look::Down ? T::Accent() : T::Edge();
    p.setPen(QPen(look == Look::Disable ? T::Panel().lighter(115) : edge, 1));
    p.setBrush(look == Look::Down ? T::Field().lighter(140) : T::Field());
    p.drawRoundedRect(r, radius, radius);
    if (look == Look::Over) {
        Glow(p, r, radius);
    }
}

void DrawCheck(QPainter& p, const QRect& rect, Look look) {
    // 17 units plus the 1-pixel outline cover 18 pixels. The box sits at the left, centred by
    // height: in a rectangle from y 0, 30 high, center().y() is 14 and the box starts at 14 - 9 +
    // 0.5 = 5.5. The rest of the width stays unpainted.
    const QRectF box(rect.left() + 0.5, rect.center().y() - kCheckBox / 2 + 0.5, kCheckBox - 1,
                     kCheckBox - 1);
    if (look == Look::Down) {
        Face(p, box, 4, T::Accent(), T::AccentDeep(), T::Accent().lighter(130));
        QPen pen(Qt::white, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // The tick's offsets are fixed pixels that fit the 17-unit box, so they have to change
        // along with kCheckBox.
        p.drawPolyline(QPolygonF({box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(7.5, 12.5),
                                  box.topLeft() + QPointF(13.5, 5)}));
    } else {
        Inset(p, box, 4, look);
    }
}

void DrawSwitch(QPainter& p, const QRect& rect, Look look) {
    const QRectF track(rect.left() + 0.5, rect.center().y() - 10 + 0.5, 42, 20);
    // Down is the switched-on state here; Over and Disable show the switch off.
    const bool on = look == Look::Down;
    p.setPen(
        QPen(on ? T::Accent().lighter(120) : (look == Look::Over ? T::Accent() : T::Edge()), 1));
    p.setBrush(on ? QBrush(Vertical(track, T::Accent(), T::AccentDeep()))
                  : QBrush(look == Look::Disable ? T::Panel() : T::Field()));
    p.drawRoundedRect(track, 10, 10);
    // The 14-wide knob keeps 3 pixels to the end of the track: switched on it starts at right -
    // 17, as 3 + 14 = 17.
    const double knobX = on ? track.right() - 17 : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::Disable ? T::Disabled() : T::Text());
    p.drawEllipse(QRectF(knobX, track.top() + 3, 14, 14));
}

void DrawSpin(QPainter& p, const QRect& rect, Look look) {
    const QRect field(rect.left(), rect.top(), rect.width() - kSpinArrowColumn, rect.height());
    // The number field keeps its normal look on Over and Down, so that only the arrows respond.
    Inset(p, Inner(field), 5, look == Look::Disable ? Look::Disable : Look::Normal);
    const int half = rect.height() / 2;
    // QRect's right() is the last pixel, left + width - 1. For a control 80 wide from x 0, the
    // field takes 0 to 63, pixel 64 stays free and the arrows take 65 to 79.
    const QRect up(rect.right() - kSpinArrowColumn + 2, rect.top(), kSpinArrowColumn - 1, half);
    // Leaves one row free under the upper arrow and takes the odd row if there is one: height 25
    // gives rows 0 to 11 above and 13 to 24 below.
    const QRect down(up.left(), rect.top() + half + 1, kSpinArrowColumn - 1,
                     rect.height() - half - 1);
    for (const auto& [arrow, icon] : {std::pair{up, "up"}, std::pair{down, "down"}}) {
        if (look == Look::Down) {
            p.setPen(Qt::NoPen);
            p.setBrush(T::Accent());
            p.drawRoundedRect(Inner(arrow), 3, 3);
        } else if (look == Look::Over) {
            p.setPen(QPen(T::Accent(), 1));
            p.setBrush(T::PanelRaised());
            p.drawRoundedRect(Inner(arrow), 3, 3);
        } else {
            p.setPen(QPen(T::Edge(), 1));
            p.setBrush(T::PanelRaised());
            p.drawRoundedRect(Inner(arrow), 3, 3);
        }
        DrawIcon(p, icon, QRectF(arrow).adjusted(2, 1, -2, -1), IconColour(look));
    }
}

void DrawSlider(QPainter& p, const QRect& rect, Look look) {
    // Only the groove is painted, 2 pixels in from each end; Down colours its full length, not the
    // part up to a value.
    const QRectF groove(rect.left() + 2, rect.center().y() - kGrooveHeight / 2.0 + 0.5,
                        rect.width() - 4, kGrooveHeight);
    p.setPen(Qt::NoPen);
    if (look == Look::Down) {
        QLinearGradient g(groove.topLeft(), groove.topRight());
        g.setColorAt(0, T::AccentDeep());
        g.setColorAt(1, T::Accent());
        p.setBrush(g);
    } else {
        p.setBrush(look == Look::Over ? T::Edge().lighter(130)
                                      : (look == Look::Disable ? T::Panel() : T::Edge()));
    }
    p.drawRoundedRect(groove, 2, 2);
}

void DrawSwatch(QPainter& p, const QRect& rect, Look look) {
    const QRectF r = Inner(rect);
    p.setPen(
        QPen(look == Look::Normal ? T::Edge() : (look == Look::Disable ? T::Panel() : T::Accent()),
             look == Look::Down ? 3 : 1));
    p.setBrush(T::Field());
    p.drawRoundedRect(r, 5, 5);
    // The inner area is white so the engine can paint the colour into it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    // The 4-pixel border keeps the white clear of the frame: the 3-wide Down edge reaches 1.5
    // pixels inwards and the glow 3, so neither tints the area.
    p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 3, 3);
    if (look == Look::Over) {
        Glow(p, r, 5);
    }
}

void DrawGauge(QPainter& p, const QRect& rect, Look look) {
    const QRectF r = Inner(rect);
    // The looks stand for fill states here: Normal and Disable are an empty cell, Over a cell in
    // the good colour and Down one in the danger colour.
    if (look == Look::Normal || look == Look::Disable) {
        p.setPen(QPen(T::Edge(), 1));
        p.setBrush(T::Field());
    } else {
        const QColor c = look == Look::Over ? T::Good() : T::Danger();
        p.setPen(QPen(c.lighter(120), 1));
        p.setBrush(Vertical(r, c.lighter(115), c.darker(130)));
    }
    p.drawRoundedRect(r, 4, 4);
}

void DrawTab(QPainter& p, const QRect& rect, Look look, const std::string& icon) {
    const QRectF r = Inner(rect);
    if (look == Look::Over) {
        p.setPen(Qt::NoPen);
        p.setBrush(T::PanelRaised());
        p.drawRoundedRect(r, kButtonRadius, kButtonRadius);
    } else if (look == Look::Down) {
        Face(p, r, kButtonRadius, T::PanelRaised().lighter(110), T::Panel(), T::Edge());
        p.setPen(Qt::NoPen);
        p.setBrush(T::Accent());
        // The bar leaves 8 pixels at top and bottom, so a tab has to be clearly taller than 16
        // pixels; at 40 high, r is 39 and the bar 23.
        p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 8, 4, r.height() - 16), 2, 2);
    }
    DrawIcon(p, icon, QRectF(r.left() + 14, r.center().y() - 10, 20, 20),
             look == Look::Down ? T::Accent() : IconColour(look));
}

// Picks the drawing by the control's kind; a kind with no branch paints nothing. The text option
// is drawn for radio, radiotext, checkkey and dot only.
void DrawControl(QPainter& p, const LayoutControl& c, Look look) {
    const std::string& kind = c.Kind;
    const QRect& r = c.Rect;
    const std::string icon = c.Option("icon");
    const QString text = QString::fromStdString(c.Option("text"));
    if (kind == "button" || kind == "record") {
        ButtonLook(p, Inner(r), kButtonRadius, look);
        if (kind == "record") {
            DrawIcon(p, "record", QRectF(r.left() + 8, r.center().y() - 8, 16, 16),
                     look == Look::Disable ? T::Disabled() : T::Danger());
        }
    } else if (kind == "icon") {
        if (look != Look::Normal) {
            // A close icon takes the danger colour instead of the accent: darkened on Over, full
            // on Down.
            const bool danger = icon == "close" && look != Look::Disable;
            p.setPen(Qt::NoPen);
            p.setBrush(look == Look::Down ? (danger ? T::Danger() : T::Accent())
                                          : (danger ? T::Danger().darker(160) : T::PanelRaised()));
            if (look != Look::Disable)
                p.drawRoundedRect(Inner(r), 6, 6);
        }
        DrawIcon(p, icon, QRectF(r).adjusted(4, 4, -4, -4), IconColour(look));
    } else if (kind == "tab") {
        DrawTab(p, r, look, icon);
    } else if (kind == "radio" || kind == "radiotext" || kind == "checkkey") {
        // The smaller value keeps low controls round-ended: at 24 high the radius is 12, half the
        // height, while at 40 high it stays 14.
        ButtonLook(p, Inner(r), std::min(kPillRadius, r.height() / 2.0), look);
        if (!text.isEmpty())
            Text(p, r, text, look);
        if (!icon.empty())
            DrawIcon(p, icon, QRectF(r).adjusted(6, 4, -6, -4), IconColour(look));
    } else if (kind == "dot") {
        const double side = std::min(r.width(), r.height()) - 1;
        const QRectF d(r.center().x() - side / 2 + 0.5, r.center().y() - side / 2 + 0.5, side,
                       side);
        ButtonLook(p, d, side / 2, look);
        Text(p, d, text, look, 11);
    } else if (kind == "check") {
        DrawCheck(p, r, look);
    } else if (kind == "switch") {
        DrawSwitch(p, r, look);
    } else if (kind == "spin") {
        DrawSpin(p, r, look);
    } else if (kind == "slider") {
        DrawSlider(p, r, look);
    } else if (kind == "swatch") {
        DrawSwatch(p, r, look);
    } else if (kind == "gauge") {
        DrawGauge(p, r, look);
    } else if (kind == "field" || kind == "list" || kind == "dropdown") {
        Inset(p, Inner(r), kind == "list" ? 8 : 6, look);
        if (kind == "dropdown") {
            DrawIcon(p, "chevron", QRectF(r.right() - 24, r.center().y() - 9, 18, 18),
                     IconColour(look));
        }
    }
    // label, area and picture controls draw nothing of their own.
}

void DrawBackground(QPainter& p, const SkinLayout& layout) {
    const QRectF all(QPointF(0, 0), QSizeF(layout.Size));
    p.fillRect(all, T::Window());
    // A faint light from above the top edge, right of centre. For an 800x600 skin the centre is
    // (560, -120) and the radius 720, so straight below it the light has faded out at y 600. Its
    // peak alpha is 0x16, or 22 of 255.
    QRadialGradient light(all.width() * 0.7, -all.height() * 0.2, all.width() * 0.9);
    light.setColorAt(0, QColor(0x1E, 0x8C, 0xFF, 0x16));
    light.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(all, light);
    if (layout.Background == "dialog" || layout.Background == "frame") {
        p.setPen(QPen(T::Edge(), 1));
        p.setBrush(Qt::NoBrush);
        const double r = layout.CornerRadius;
        // Uses the radius that RenderMask cuts with, so that the edge follows the window's
        // outline.
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
}

// Draws one decoration; an unknown kind paints nothing. Inner's half pixel serves the outlined
// shapes, while plain fills and images use d.Rect itself.
void DrawDecoration(QPainter& p, const LayoutDecoration& d) {
    const QRectF r = Inner(d.Rect);
    if (d.Kind == "panel") {
        p.setPen(QPen(T::Edge().darker(115), 1));
        p.setBrush(Vertical(r, T::Panel().lighter(108), T::Panel()));
        p.drawRoundedRect(r, 12, 12);
        p.setPen(QPen(T::Highlight(), 1));
        p.drawLine(QPointF(r.left() + 12, r.top() + 1), QPointF(r.right() - 12, r.top() + 1));
    } else if (d.Kind == "bar") {
        p.setPen(Qt::NoPen);
        p.setBrush(T::Backdrop());
        p.drawRect(QRectF(d.Rect));
    } else if (d.Kind == "divider") {
        p.setPen(QPen(T::Edge(), 1));
        p.drawLine(QPointF(d.Rect.left(), d.Rect.top() + 0.5),
                   QPointF(d.Rect.right(), d.Rect.top() + 0.5));
    } else if (d.Kind == "accentline") {
        QLinearGradient g(d.Rect.topLeft(), d.Rect.topRight());
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(0.5, T::Accent());
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(d.Rect), g);
    } else if (d.Kind == "logo") {
        // A chevron mark: the product's sign, no lettering.
        const QRectF b = QRectF(d.Rect);
        QPainterPath mark;
        // Traced along the top, into the notch and down to the tip. In a 100x50 box the points are
        // (0,0), (28,0), (50,31), (72,0), (100,0) and (50,50).
        mark.moveTo(b.left(), b.top());
        mark.lineTo(b.left() + b.width() * 0.28, b.top());
        mark.lineTo(b.center().x(), b.top() + b.height() * 0.62);
        mark.lineTo(b.right() - b.width() * 0.28, b.top());
        mark.lineTo(b.right(), b.top());
        mark.lineTo(b.center().x(), b.bottom());
        mark.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Vertical(b, T::Accent().lighter(130), T::AccentDeep()));
        p.drawPath(mark);
    } else if (d.Kind == "badge") {
        const QString text =
            QString::fromStdString(d.Options.count("text") ? d.Options.at("text") : "");
        p.setPen(QPen(T::Accent(), 1.5));
        p.setBrush(T::PanelRaised());
        p.drawEllipse(r);
        Text(p, r, text, Look::Over, 12);
    } else if (d.Kind == "colourdot") {
        // Written without '#', which starts a comment in layouts.
        const QColor c(QString::fromStdString(
            "#" + (d.Options.count("colour") ? d.Options.at("colour") : "ffffff")));
        p.setPen(QPen(c.darker(150), 1));
        QRadialGradient g(r.center(), r.width() / 2);
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c.darker(120));
        p.setBrush(g);
        p.drawEllipse(r.adjusted(3, 3, -3, -3));
    } else if (d.Kind == "mouse") {
        // The picture is opaque, so it replaces whatever was painted under its rectangle;
        // decorations meant to lie on it must come later in the layout.
        p.drawImage(d.Rect.topLeft(), RenderMouseImage(d.Rect.size(), 0));
    } else if (d.Kind == "art") {
        p.drawImage(d.Rect.topLeft(), RenderHomeArt(d.Rect.size()));
    } else if (d.Kind == "icon") {
        DrawIcon(p, d.Options.count("icon") ? d.Options.at("icon") : "", QRectF(d.Rect),
                 T::TextDim());
    }
}

QImage RenderLook(const SkinLayout& layout, Look look) {
    QImage image(layout.Size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A new QImage holds undefined pixels, so the background, which fills the whole picture, has
    // to come first. Controls come last to lie on top of the panels, and within each list the
    // layout's order decides what covers what.
    DrawBackground(p, layout);
    for (const auto& d : layout.Decorations) {
        DrawDecoration(p, d);
    }
    for (const auto& c : layout.Controls) {
        DrawControl(p, c, look);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage RenderMask(const SkinLayout& layout) {
    QImage mask(layout.Size, QImage::Format_RGB32);
    // The key colour marks what lies outside the window; the black shape over it is the part that
    // stays.
    mask.fill(T::MaskKey());
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // No antialiasing: a pixel is in the window or not.
    p.drawRoundedRect(QRectF(0, 0, layout.Size.width(), layout.Size.height()), layout.CornerRadius,
                      layout.CornerRadius);
    return mask.convertToFormat(QImage::Format_RGB888);
}

void Save(const QImage& image, const std::filesystem::path& path) {
    if (!image.save(QString::fromStdString(path.string()), "BMP")) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as written, with no change to CR LF on Windows. Testing the
    // stream after the write also catches a file that failed to open.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

// The skin texts are written last, so if a bitmap cannot be saved the exception leaves no new skin
// file that names it. out.Skins must already exist, as QImage::save creates no folders.
void RenderSkin(const SkinLayout& layout, const SkinOutputs& out) {
    const std::string stem = layout.Stem;
    const std::pair<Look, const char*> looks[] = {{Look::Normal, "Normal"},
                                                  {Look::Over, "Over"},
                                                  {Look::Down, "Down"},
                                                  {Look::Disable, "Disable"}};
    const std::string head =
        "; Generated by skingen from skins-src/" + stem + ".layout\n[SCREEN]\n";
    std::ostringstream ini, dist;
    for (const auto& [look, key] : looks) {
        std::string suffix = key;
        // The key keeps its capital and the file name does not: stem config and key Normal give
        // Normal=config_normal.bmp.
        std::transform(suffix.begin(), suffix.end(), suffix.begin(), ::tolower);
        const std::string name = stem + "_" + suffix;
        const QImage picture = RenderLook(layout, look);
        Save(picture, out.Skins / (name + ".bmp"));
        SaveJpeg(picture, out.Dist / (name + ".jpg"), kDistQuality, kDistSampling);
        ini << key << "=" << name << ".bmp\n";
        dist << key << "=" << name << ".jpg\n";
    }
    // Everything below is the same in both skin files: the mask stays a bitmap, as the window
    // outline is cut where its pixels equal the key colour exactly.
    std::ostringstream tail;
    if (layout.CornerRadius > 0) {
        const std::string mask = stem + "_mask.bmp";
        const QImage picture = RenderMask(layout);
        Save(picture, out.Skins / mask);
        Save(picture, out.Dist / mask);
        tail << "Mask=" << mask << "\n";
    }
    if (layout.HasStartPosition) {
        tail << "StartPosi=" << layout.StartPosition.x() << "," << layout.StartPosition.y() << "\n";
    }
    tail << "\n[BUTTONPOS]\n";
    int n = 0;
    for (const auto& c : layout.Controls) {
        // Numbers start at 1 and follow the layout's order, so reordering controls renumbers them.
        // A first control called Name at 10,20 and sized 80x24 gives b1=Name,10,20,80,24.
        tail << "b" << ++n << "=" << c.Name << "," << c.Rect.x() << "," << c.Rect.y() << ","
             << c.Rect.width() << "," << c.Rect.height() << "\n";
    }
    WriteText(out.Skins / layout.SkinFile, head + ini.str() + tail.str());
    WriteText(out.Dist / layout.SkinFile, head + dist.str() + tail.str());
}

}  // namespace vantrel::skingen
