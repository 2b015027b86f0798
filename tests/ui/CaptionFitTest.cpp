// Every caption of every skinned window, in each of the five languages, measured against its
// control: the whole text shows, inside the control, at a size that can be read, never broken at
// the hyphen inside a word, and clear of whatever the skin's pictures draw there.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

#include "core/i18n/LanguageTable.h"
#include "skin/CaptionLayout.h"
#include "skin/SkinPicture.h"
#include "support/MainWindowFixture.h"
#include "ui/SkinnedWindowTour.h"

namespace vantrel {
namespace {

// Below this a caption is no longer comfortable to read.
constexpr qreal kSmallestLegiblePointSize = 6;
// Half a pixel either way is rounding, not overflow.
constexpr qreal kRounding = 0.5;
// Neighbouring pixels of a plain face (flat or a gradient) differ by less than this in each
// channel; the edge of an icon, a mark, a border or text in the picture does not.
constexpr int kPlainStep = 48;
// How much of the text on either side of a line break a failure shows.
constexpr int kShownAround = 12;

// Marks that may end a line only where they do not join a word or file name.
bool IsJoining(QChar c) {
    return c == u'-' || c == u'/' || c == QChar(0x2010) || c == QChar(0x2013);
}

QString WithoutSpaces(QString text) {
    static const QRegularExpression kSpace("\\s");
    return text.remove(kSpace);
}

QRect Pixels(const QRectF& box) {
    return box.toAlignedRect();
}

QRectF ToQRectF(const SkinRect& r) {
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

int ChannelStep(SkinColour a, SkinColour b) {
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                     std::abs(BlueOf(a) - BlueOf(b))});
}

// The largest step between neighbouring pixels of picture inside box.
int LargestStep(const QImage& picture, const QRectF& box) {
    const QRect r = Pixels(box) & picture.rect();
    int largest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const SkinColour here = PixelColour(picture, x, y);
            if (x > r.left()) {
                largest = std::max(largest, ChannelStep(here, PixelColour(picture, x - 1, y)));
            }
            if (y > r.top()) {
                largest = std::max(largest, ChannelStep(here, PixelColour(picture, x, y - 1)));
            }
        }
    }
    return largest;
}

std::string Text(const QString& text) {
    return '"' + text.toStdString() + '"';
}

std::string Box(const QRectF& r) {
    return QString("(%1, %2, %3 x %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// What keeps the caption of c from being read whole; empty when nothing does.
std::vector<std::string> Faults(Skin& skin, const std::vector<QImage>& looks,
                                const SkinControl& c) {
    std::vector<std::string> faults;
    const CaptionLayout layout = LayOutCaption(c, QGuiApplication::font(), &skin.Work());
    QString shown;
    for (const CaptionLine& line : layout.Lines) {
        shown += line.Text;
    }
    if (WithoutSpaces(shown) != WithoutSpaces(c.Caption)) {
        faults.push_back("shows " + Text(shown) + " of " + Text(c.Caption));
    }
    if (layout.Font.pointSizeF() < kSmallestLegiblePointSize) {
        faults.push_back("is set at " + std::to_string(layout.Font.pointSizeF()) + " pt");
    }
    const QRectF control =
        ToQRectF(c.MainArea.Rect).adjusted(-kRounding, -kRounding, kRounding, kRounding);
    const QRectF area = layout.Area.adjusted(-kRounding, -kRounding, kRounding, kRounding);
    const QFontMetricsF metrics(layout.Font, &skin.Work());
    qreal height = 0;
    for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
        const CaptionLine& line = layout.Lines[i];
        height += line.Box.height();
        const qreal advance = metrics.horizontalAdvance(line.Text);
        if (advance > area.width() || !area.contains(line.Box) || !control.contains(line.Box)) {
            faults.push_back("line " + Text(line.Text) + " " + Box(line.Box) + ", " +
                             std::to_string(advance) + " wide, overflows its control " +
                             Box(ToQRectF(c.MainArea.Rect)) + " or its caption area " +
                             Box(layout.Area));
        }
        const QString next = i + 1 < layout.Lines.size() ? layout.Lines[i + 1].Text : QString();
        // A break with no space in the text at it, after a joining mark, splits a word.
        const QString across = line.Text.right(kShownAround) + next.left(kShownAround);
        if (!line.Text.isEmpty() && IsJoining(line.Text.back()) && !next.isEmpty() &&
            c.Caption.contains(across)) {
            faults.push_back("breaks the line inside " + Text(across));
        }
        for (const QImage& picture : looks) {
            if (!picture.isNull() && LargestStep(picture, line.Box) >= kPlainStep) {
                faults.push_back("line " + Text(line.Text) + " " + Box(line.Box) +
                                 " lies over a picture of the skin");
                break;
            }
        }
    }
    if (height > area.height()) {
        faults.push_back("is " + std::to_string(height) + " pixels tall in " + Box(layout.Area));
    }
    return faults;
}

class CaptionFitTest : public test::MainWindowFixture,
                       public ::testing::WithParamInterface<UiLanguage> {
protected:
    void TearDown() override { SelectLanguageList(static_cast<int>(UiLanguage::English), ""); }
};

TEST_P(CaptionFitTest, EveryCaptionOfEverySkinnedWindowFitsItsControl) {
    Open();
    form->SetLanguage(static_cast<int>(GetParam()));
    int measured = 0;
    test::SkinnedWindowTour(*form, [&](const std::string& surface, Skin& skin, const SkinView&) {
        const std::vector<QImage> looks{skin.Normal(), skin.Over(), skin.Down(), skin.Disable()};
        for (const auto& control : skin.Controls()) {
            if (control->Caption.isEmpty() || !control->Shown) {
                continue;
            }
            ++measured;
            for (const std::string& fault : Faults(skin, looks, *control)) {
                ADD_FAILURE() << surface << ": " << control->Name << " " << fault;
            }
        }
    }).Run();
    EXPECT_GT(measured, 0);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, CaptionFitTest, ::testing::ValuesIn(test::kFiveLanguages),
                         test::LanguageName);

}  // namespace
}  // namespace vantrel
