/*
 * Lays out captions in skin controls and checks the fonts, lines and boxes that come back, and in
 * one test the pixels drawn. A test builds controls from strings of name, left, top, width and
 * height, gives them a caption style and asks for the layout. The rules held are: shrink rather
 * than cut, leave a fitting caption at its size, break wrapped text at spaces, break an overlong
 * path at a slash, and stay clear of an icon.
 */
#include "skin/CaptionLayout.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>

#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

constexpr int kLargeFont = 12;
constexpr qreal kSmallestPointSize = 6;

class CaptionLayoutTest : public SkinFixture {
protected:
    // Measures with the application's font on the Work image, the same surface the skin is drawn
    // on. The style must be set first, as the layout is taken from the control.
    CaptionLayout Layout(const std::string& name) {
        return LayOutCaption(Button(name), QGuiApplication::font(), &skin->Work());
    }
    // Pixels of white text in Work outside box.
    int TextOutside(const QRectF& box) const {
        const QRect inside = box.toAlignedRect().adjusted(-1, -1, 1, 1);  // antialiasing
        int count = 0;
        for (int y = 0; y < skin->Work().height(); ++y) {
            for (int x = 0; x < skin->Work().width(); ++x) {
                const SkinColour c = WorkAt(x, y);
                // Anything that differs from the background counts, so the blended edge pixels of
                // a letter are found as well.
                count += !inside.contains(x, y) && c != kNormalColour ? 1 : 0;
            }
        }
        return count;
    }
};

// The lines as one text, a space at each break.
std::string Joined(const CaptionLayout& layout) {
    QString text;
    for (const CaptionLine& line : layout.Lines) {
        text += line.Text + " ";
    }
    // Simplifying drops the space after the last line and folds double ones. A break inside a word
    // still shows: "70-" and "vantrel.rules" join as "70- vantrel.rules", which no longer equals
    // the caption.
    return text.simplified().toStdString();
}

TEST_F(CaptionLayoutTest, ACaptionTooLongForItsControlShrinksWholeInsideIt) {
    struct Case {
        const char* control;
        CaptionAlign align;
        bool wrap;
        const char* text;
    };
    // One single-line caption for each alignment, then one that wraps, each too long for its
    // control at 12 points.
    const Case cases[] = {
        {"Button,10,10,114,34", CaptionAlign::Centre, false, "Сохранить профиль"},
        {"Label,10,10,120,20", CaptionAlign::Left, false, "Средняя мощность"},
        {"Right,10,10,120,20", CaptionAlign::Right, false, "Высокая мощность"},
        {"Message,10,10,180,60", CaptionAlign::Centre, true,
         "Вы уверены, что хотите сбросить текущий профиль к заводским настройкам?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // One control for each case, so front() is the right one and no other caption can add
        // pixels to the count.
        Build({c.control});
        SkinControl& control = *skin->Controls().front();
        skin->SetCaptionStyle(control.Name, QString::fromUtf8(c.text),
                              {.Align = c.align,
                               .FontSize = kLargeFont,
                               .TextColour = kSkinWhite,
                               .WordWrap = c.wrap});
        // Paints the caption into Work. The layout below only measures, so the pixel count needs
        // this first.
        skin->RedrawAll();
        const CaptionLayout layout = Layout(control.Name);
        EXPECT_EQ(Joined(layout), c.text) << "nothing cut off";
        EXPECT_TRUE(layout.Fits);
        EXPECT_LT(layout.Font.pointSizeF(), kLargeFont) << "it had to shrink";
        EXPECT_GE(layout.Font.pointSizeF(), kSmallestPointSize);
        const SkinRect& r = control.MainArea.Rect;
        // The lines together must lie within the control, not just each line's width.
        EXPECT_TRUE(QRectF(r.Left, r.Top, r.Width(), r.Height()).contains(layout.Bounds()));
        EXPECT_EQ(TextOutside(layout.Bounds()), 0) << "drawn where it was laid out";
    }
}

TEST_F(CaptionLayoutTest, ACaptionThatFitsKeepsItsSizeAndPlace) {
    Build({"L,0,0,200,30", "C,0,40,200,30", "R,0,80,200,30"});
    const std::pair<const char*, CaptionAlign> cases[] = {
        {"L", CaptionAlign::Left}, {"C", CaptionAlign::Centre}, {"R", CaptionAlign::Right}};
    for (const auto& [name, align] : cases) {
        skin->SetCaptionStyle(name, "OK",
                              {.Align = align, .FontSize = kLargeFont, .TextColour = kSkinWhite});
        const CaptionLayout layout = Layout(name);
        // Compared exactly: a caption that fits must not lose even a fraction of a point.
        EXPECT_EQ(layout.Font.pointSizeF(), kLargeFont) << name;
        ASSERT_EQ(layout.Lines.size(), 1u);
        const QRectF box = layout.Lines.front().Box;
        const SkinRect& r = Button(name).MainArea.Rect;
        // With its left edge at 0, the control L has its text start at 4. C is 200 wide, so its
        // text must be centred within half a pixel of 100.
        switch (align) {
            case CaptionAlign::Left:
                EXPECT_EQ(box.left(), r.Left + 4) << "4 pixels off the left edge";
                break;
            case CaptionAlign::Right:
                EXPECT_EQ(box.right(), r.Right - 4) << "4 pixels off the right edge";
                break;
            default:
                EXPECT_NEAR(box.center().x(), r.Left + r.Width() / 2.0, 0.5);
        }
        EXPECT_NEAR(box.center().y(), r.Top + r.Height() / 2.0, 0.5);
    }
}

TEST_F(CaptionLayoutTest, AWrappedCaptionBreaksAtSpacesNeverInsideAWordOrFileName) {
    // The texts hold a hyphen, slashes and an en dash, after which Unicode line breaking can allow
    // a break.
    const char* texts[] = {
        "Установите правило udev 70-vantrel.rules и переподключите приёмник.",
        "Vantrel may not open the receiver /dev/hidraw12. Install the udev rule 70-vantrel.rules.",
        "Число повторов (0–255; 0 — до отпускания кнопки)",
    };
    const int widths[] = {90, 120, 160, 220};
    for (const char* text : texts) {
        for (const int width : widths) {
            SCOPED_TRACE(std::string(text) + " in " + std::to_string(width));
            Build({"M,0,0," + std::to_string(width) + ",110"});
            skin->SetCaptionStyle("M", QString::fromUtf8(text),
                                  {.Align = CaptionAlign::Centre,
                                   .FontSize = 8,
                                   .TextColour = kSkinWhite,
                                   .WordWrap = true});
            const CaptionLayout layout = Layout("M");
            EXPECT_EQ(Joined(layout), text);
            // On a single line the checks of line ends below would have nothing to look at.
            EXPECT_GT(layout.Lines.size(), 1u);
            // The last line is left out, as it ends with the text and not at a break. Writing i +
            // 1 keeps the bound right even with no lines, where size() - 1 would wrap round.
            for (std::size_t i = 0; i + 1 < layout.Lines.size(); ++i) {
                const QString& line = layout.Lines[i].Text;
                // 0x2013 is the en dash. A line ending in one of these three would mean a split
                // such as "70-" from "vantrel.rules", or "0–" from "255".
                EXPECT_FALSE(line.endsWith(u'-') || line.endsWith(u'/') ||
                             line.endsWith(QChar(0x2013)))
                    << line.toStdString();
            }
            // A character slipped in to forbid a break would not be seen on screen, but would make
            // this search fail.
            EXPECT_TRUE(QString::fromUtf8(text).contains(layout.Lines.front().Text))
                << "lines hold the text as written";
        }
    }
}

TEST_F(CaptionLayoutTest, APathTooLongForAnyLineBreaksAtASlashRatherThanOverflow) {
    // There is no space anywhere in the path, so breaking at spaces alone cannot make it fit.
    const QString path = "/home/someone/with/a/rather/long/folder/name/vantrel/config/Default2.pro";
    Build({"M,0,0,140,110"});
    skin->SetCaptionStyle(
        "M", "Not saved: " + path,
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = kSkinWhite, .WordWrap = true});
    const CaptionLayout layout = Layout("M");
    EXPECT_TRUE(layout.Fits);
    // Joined without spaces, unlike in Joined(), so that a path split over several lines comes out
    // whole again.
    QString shown;
    for (const CaptionLine& line : layout.Lines) {
        shown += line.Text;
    }
    EXPECT_TRUE(shown.contains(path)) << "nothing of it lost";
    EXPECT_GE(layout.Font.pointSizeF(), kSmallestPointSize);
}

TEST_F(CaptionLayoutTest, ACaptionKeepsClearOfALeadingIcon) {
    Build({"Tab,10,10,170,42", "Record,10,60,150,34"});
    for (const char* name : {"Tab", "Record"}) {
        skin->SetCaptionStyle(name, QString::fromUtf8("CPI / ПОДСВЕТКА"),
                              {.Align = CaptionAlign::Centre,
                               .FontSize = 10,
                               .TextColour = kSkinWhite,
                               .LeadingIcon = true});
        const SkinRect& r = Button(name).MainArea.Rect;
        const CaptionLayout layout = Layout(name);
        EXPECT_TRUE(layout.Fits) << name;
        // The icon takes a square as high as the control: Tab starts at 10 and is 42 high, so its
        // text may not begin before 52; for Record the limit is 10 + 34 = 44.
        EXPECT_GE(layout.Bounds().left(), r.Left + r.Height()) << name;
        EXPECT_LE(layout.Bounds().right(), r.Right) << name;
    }
}

}  // namespace
}  // namespace vantrel
