/*
 * Draws skin controls into the Work picture and checks single pixels, or counts of bright ones,
 * against the colours expected there. A test builds a skin from control lines, turns a control
 * into a gauge, swatch, slider or link where it needs one, and then draws through DrawButton,
 * RedrawAll, a setter that redraws by itself or a simulated mouse move. A control line starts with
 * name, left, top, width and height, while SkinRect holds left, top, right and bottom, so the
 * numbers of the two are not interchangeable. The colour constant found at a point tells which
 * state picture it was copied from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

class SkinDrawTest : public SkinFixture {
protected:
    // Bright pixels in a rectangle of Work: where white text was drawn.
    int BrightPixels(const SkinRect& r, int above = 200) const {
        // Right and Bottom are exclusive, so two rectangles that share an edge count no pixel
        // twice. A pixel counts only if all three channels are strictly greater than the limit:
        // 224 in a channel does not pass a limit of 224.
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                const SkinColour c = WorkAt(x, y);
                count += RedOf(c) > above && GreenOf(c) > above && BlueOf(c) > above ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(SkinDrawTest, StatePictureFollowsCheckedDisabledHoverAndDown) {
    Build({"A,10,10,20,20"});
    SkinControl& a = Button("A");
    // Draws afresh on each call, because the test sets the state fields directly and nothing else
    // would repaint. The point (15, 15) lies inside A, which covers 10 to 30 both ways.
    auto drawn = [&] {
        skin->DrawButton(a);
        return WorkAt(15, 15);
    };
    EXPECT_EQ(drawn(), kNormalColour);
    a.MainArea.Hover = true;
    EXPECT_EQ(drawn(), kOverColour);
    a.MainArea.Down = true;
    EXPECT_EQ(drawn(), kDownColour);
    a.Enabled = false;
    EXPECT_EQ(drawn(), kDisableColour) << "disabled wins over hover";
    // Enabled is still false and Hover and Down are still true here, so the Down colour shows that
    // Checked is looked at before all three.
    a.Checked = true;
    EXPECT_EQ(drawn(), kDownColour) << "checked wins over everything";
    a.Checked = false;
    a.MainArea.Hover = a.MainArea.Down = false;
    EXPECT_EQ(drawn(), kDisableColour);
    EXPECT_EQ(WorkAt(5, 5), kNormalColour) << "only the control's rectangle is drawn";
    EXPECT_TRUE(skin->Dirty());
}

TEST_F(SkinDrawTest, GaugeFillsItsPercentRoundedUp) {
    Build({"G,0,0,155,10"});
    // Range 100 to 255, value 150, threshold 50 percent. The value is 50 steps into a range of
    // 155.
    skin->MakeGauge("G", 100, 255, 150, 50, GaugeText::Shown, RangeDirection::Normal);
    skin->DrawButton(Button("G"));
    // (50 * 100 + 154) / 155 = 33 percent of 155 pixels: 155 - 155 * 67 / 100 = 52 pixels.
    EXPECT_EQ(WorkAt(51, 5), kDownColour) << "at or below the threshold the bar is from Down";
    EXPECT_EQ(WorkAt(52, 5), kNormalColour);
    // 50 * 100 / 155 is 32.26, so the text says 32 while the bar, rounded up, is drawn for 33.
    EXPECT_EQ(Button("G").Caption, "32%") << "the caption truncates";
    // The bar stands at 33 percent, now above the threshold of 20, so its pixels come from the
    // Over picture. The setter redraws by itself, as no DrawButton call follows.
    skin->SetGaugeThreshold("G", 20);
    EXPECT_EQ(WorkAt(10, 5), kOverColour);
    skin->SetGaugeValue("G", -1);
    EXPECT_EQ(Button("G").Caption, "?");
    EXPECT_EQ(WorkAt(10, 5), kNormalColour) << "a negative value draws as empty";
}

TEST_F(SkinDrawTest, TallGaugeFillsUpwardsOrReversedDownwards) {
    Build({"Up,0,0,10,100", "Down,20,0,10,100"});
    // A control taller than wide fills along its height. 25 percent of 100 pixels gives 25 rows:
    // 75 to 99 for the normal direction, 0 to 24 for the reversed one. The threshold of 0 is below
    // 25, hence the Over colour.
    skin->MakeGauge("Up", 0, 100, 25, 0, GaugeText::Hidden, RangeDirection::Normal);
    skin->MakeGauge("Down", 0, 100, 25, 0, GaugeText::Hidden, RangeDirection::Reversed);
    skin->RedrawAll();
    EXPECT_EQ(WorkAt(5, 99), kOverColour);
    EXPECT_EQ(WorkAt(5, 74), kNormalColour);
    EXPECT_EQ(WorkAt(5, 75), kOverColour);
    EXPECT_EQ(WorkAt(25, 0), kOverColour);
    EXPECT_EQ(WorkAt(25, 25), kNormalColour);
    EXPECT_TRUE(Button("Up").Caption.isEmpty()) << "no text unless asked";
}

TEST_F(SkinDrawTest, SwatchPaintsNearWhitePixelsOnly) {
    Build({"S,0,0,20,20"});
    // Three bands lie in the control: rows 0 to 4 white, rows 5 to 9 at 224 in every channel, the
    // rest in the normal colour. Only the first may take the swatch colour.
    QImage normal = Solid(kSkinWidth, kSkinHeight, kNormalColour);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            SetPixelColour(normal, x, y, y < 5 ? 0xFFFFFF : 0xE0E0E0);  // 224 stays
        }
    }
    SaveBmp(normal, dir / "normal.bmp");
    // Build has already loaded the earlier normal.bmp, so the pictures must be read again before
    // the bands can show up in Work.
    skin->ReleasePictures();
    skin->LoadPictures();
    skin->MakeSwatch("S");
    skin->SetSwatchColour("S", 0x00FF00);
    EXPECT_EQ(WorkAt(3, 3), 0x00FF00u);
    EXPECT_EQ(WorkAt(3, 7), 0xE0E0E0u);
    EXPECT_EQ(WorkAt(3, 15), kNormalColour);
}

TEST_F(SkinDrawTest, SwatchCaptionInWhiteTakesTheSwatchColour) {
    Build({"S,0,0,60,20"});
    skin->MakeSwatch("S");
    skin->SetCaptionStyle("S", "WWWW",
                          {.Align = CaptionAlign::Centre, .FontSize = 10, .TextColour = 0xFFFFFF});
    // Colours keep red in the low byte, so this is pure red. Its green and blue are 0, which means
    // that a recoloured pixel can never count as bright.
    skin->SetSwatchColour("S", 0x0000FF);
    // Every pixel above 224 in all channels became the swatch colour, text included.
    EXPECT_EQ(BrightPixels(Button("S").MainArea.Rect, 224), 0);
    EXPECT_GT(
        BrightPixels(Button("S").MainArea.Rect, 0) - BrightPixels(Button("S").MainArea.Rect, 224),
        0)
        << "the caption was drawn";
}

TEST_F(SkinDrawTest, CaptionsAlignInTheirRectangle) {
    Build({"L,0,0,200,30", "R,0,40,200,30"});
    skin->SetCaptionStyle("L", "Left",
                          {.Align = CaptionAlign::Left, .FontSize = 10, .TextColour = 0xFFFFFF});
    skin->SetCaptionStyle("R", "Right",
                          {.Align = CaptionAlign::Right, .FontSize = 10, .TextColour = 0xFFFFFF});
    skin->RedrawAll();
    // Each caption must stay in its own half of a control 200 pixels wide: text in one half and
    // none in the other proves the alignment without depending on the shapes of the letters.
    EXPECT_GT(BrightPixels({0, 0, 100, 30}), 0);
    EXPECT_EQ(BrightPixels({100, 0, 200, 30}), 0);
    EXPECT_EQ(BrightPixels({0, 0, 4, 30}), 0) << "kept 4 pixels off the edge";
    EXPECT_EQ(BrightPixels({0, 40, 100, 70}), 0);
    EXPECT_GT(BrightPixels({100, 40, 200, 70}), 0);
}

TEST_F(SkinDrawTest, StraightSliderFillsFromDownUpToTheThumbCentre) {
    Build({"S,0,50,110,10"});
    skin->MakeSlider("S", 0, 10, 5, RangeDirection::Normal);
    skin->DrawButton(Button("S"));
    const SkinRect thumb = Button("S").Area(SkinAreaId::Thumb).Rect;
    // The thumb is 10 wide, which leaves 100 pixels of travel for 10 steps. At value 5 it covers
    // columns 50 to 59, and the fill ends at its centre, 55.
    EXPECT_EQ(thumb.Width(), 10);
    EXPECT_EQ(thumb.Left, 50);  // (110 - 10) / 10 * 5
    EXPECT_EQ(WorkAt(10, 55), kDownColour);
    EXPECT_EQ(WorkAt(52, 55), 0x00FF00u) << "the thumb, its key colour left out";
    // This corner of the thumb has the key colour and lies left of column 55, so the fill below it
    // shows through.
    EXPECT_EQ(WorkAt(50, 50), kDownColour) << "key-coloured thumb pixels show the fill";
    EXPECT_EQ(WorkAt(80, 55), kNormalColour);
}

TEST_F(SkinDrawTest, SliderWithoutDownPictureShowsNoFill) {
    // The last argument leaves the Down picture out. The fill is copied from that picture, so
    // without it the track keeps its normal look.
    Build({"S,0,50,110,10"}, "", true, false);
    skin->MakeSlider("S", 0, 10, 5, RangeDirection::Normal);
    skin->DrawButton(Button("S"));
    EXPECT_EQ(WorkAt(10, 55), kNormalColour);
}

TEST_F(SkinDrawTest, SliderWithoutThumbPictureHasNoThumb) {
    // With no thumb picture the thumb rectangle is empty and there is no centre to fill up to, so
    // the track stays unfilled even at value 5.
    Build({"S,0,50,110,10"}, "", false);
    skin->MakeSlider("S", 0, 10, 5, RangeDirection::Normal);
    skin->DrawButton(Button("S"));
    EXPECT_TRUE(Button("S").Area(SkinAreaId::Thumb).Rect.Empty());
    EXPECT_EQ(WorkAt(10, 55), kNormalColour);
}

TEST_F(SkinDrawTest, ArcFillGoesQuarterByQuarter) {
    // Centre (100, 60), start direction 45 degrees (down-right).
    Build({"Arc,40,0,120,120,100,60,50,30,150,110,100,10"});
    skin->MakeSlider("Arc", 0, 100, 0, RangeDirection::Normal);
    SkinControl& arc = Button("Arc");
    arc.CapturedArea = SkinAreaId::Thumb;                 // keep the thumb where the test puts it
    // ThumbAngle counts from the start of the arc, not from 0 degrees: 45 + 90 = 135. It has to
    // agree with the thumb rectangle set next, whose centre is 30 left of and 30 below the arc's
    // centre.
    arc.As<SliderControl>()->ThumbAngle = 90;             // end at 135 degrees
    arc.Area(SkinAreaId::Thumb).Rect = {65, 85, 75, 95};  // centre (70, 90)
    skin->DrawButton(arc);
    // This point is about 64 pixels from the centre, beyond the outer radius of 50: the fill is
    // made of rectangles and is not cut to the ring.
    EXPECT_EQ(WorkAt(150, 100), kDownColour) << "the starting quarter is filled whole";
    EXPECT_EQ(WorkAt(130, 100), kDownColour);
    // In the lower-left quarter the fill begins at the height of the thumb centre, y = 90. Row 100
    // is therefore filled and row 80 is not.
    EXPECT_EQ(WorkAt(45, 100), kDownColour) << "(T.left, Q.y, C.x, T.bottom)";
    EXPECT_EQ(WorkAt(45, 80), kNormalColour);
    EXPECT_EQ(WorkAt(150, 30), kNormalColour) << "the quarters past the end stay empty";
}

TEST_F(SkinDrawTest, LinkedRectangleFollowsTheControlsState) {
    Build({"Btn1,0,0,20,20", "BtnExt1,100,0,40,20"});
    // BtnExt1 stops being shown as a control, and its rectangle (100 to 140) then displays the
    // state picture that fits Btn1.
    skin->LinkImageArea("Btn1", "BtnExt1");
    EXPECT_FALSE(Button("BtnExt1").Shown);
    Move(5, 5);
    EXPECT_EQ(WorkAt(120, 10), kOverColour);
    Move(60, 60);
    EXPECT_EQ(WorkAt(120, 10), kNormalColour);
}

TEST_F(SkinDrawTest, OwnPicturesWithMaskLeaveWhiteMaskPixelsOut) {
    Build({"Btn1,0,0,20,20"});
    SaveBmp(Solid(40, 20, 0x00A0A0), dir / "own_n.bmp");
    SaveBmp(Solid(40, 20, 0xA000A0), dir / "own_o.bmp");
    SaveBmp(Solid(40, 20, 0xA0A000), dir / "own_d.bmp");
    // The left half of the mask is white and the right half black. With the target starting at x =
    // 100, column 105 reads mask column 5 and column 125 reads mask column 25.
    QImage mask = Solid(40, 20, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            SetPixelColour(mask, x, y, 0xFFFFFF);
        }
    }
    SaveBmp(mask, dir / "own_m.bmp");
    skin->LoadButtonImages("Btn1", dir.Path(), "own_n.bmp", "own_o.bmp", "own_d.bmp",
                           {100, 50, 140, 70}, "own_m.bmp");
    skin->DrawButton(Button("Btn1"));
    EXPECT_EQ(WorkAt(105, 60), kNormalColour) << "white in the mask: not drawn";
    EXPECT_EQ(WorkAt(125, 60), 0x00A0A0u);
    // One missing state picture refuses the whole set, and the set loaded before is dropped too.
    // The failure shows at this call, although the hovered picture is otherwise read only when
    // first needed.
    skin->LoadButtonImages("Btn1", dir.Path(), "own_n.bmp", "missing.bmp", "own_d.bmp",
                           {100, 50, 140, 70}, "own_m.bmp");
    EXPECT_TRUE(Button("Btn1").LinkedRect.Empty());
    EXPECT_TRUE(Button("Btn1").OwnNormal.isNull());
}

TEST_F(SkinDrawTest, OwnHoveredAndPressedPicturesAreReadWhenFirstShown) {
    Build({"Btn1,0,0,20,20"});
    SaveBmp(Solid(40, 20, 0x00A0A0), dir / "own_n.bmp");
    SaveBmp(Solid(40, 20, 0xA000A0), dir / "own_o.bmp");
    SaveBmp(Solid(40, 20, 0xA0A000), dir / "own_d.bmp");
    skin->LoadButtonImages("Btn1", dir.Path(), "own_n.bmp", "own_o.bmp", "own_d.bmp",
                           {100, 50, 140, 70}, "");
    SkinControl& b = Button("Btn1");
    EXPECT_TRUE(b.OwnOver.isNull());
    EXPECT_TRUE(b.OwnDown.isNull());
    // The steps build on each other and must run in this order: the pointer enters, the button
    // goes down, then it is released outside.
    const struct {
        const char* What;
        std::function<void()> Act;
        SkinColour Shown;
    } kSteps[] = {
        {"hovered", [&] { Move(5, 5); }, 0xA000A0},
        {"pressed", [&] { Press(5, 5); }, 0xA0A000},
        {"left", [&] { Move(60, 60); }, 0x00A0A0},
    };
    for (const auto& step : kSteps) {
        step.Act();
        EXPECT_EQ(WorkAt(120, 60), step.Shown) << step.What;
    }
    EXPECT_FALSE(b.OwnOver.isNull());
    EXPECT_FALSE(b.OwnDown.isNull());
}

TEST_F(SkinDrawTest, LoadPictureBurnsIntoNormalAndWork) {
    Build({"MouseImage,10,10,30,30"});
    skin->MakePicture("MouseImage");
    // The picture is larger than the control, which ends at 40, so pixel 39 is the last one
    // covered and pixel 40 keeps the background.
    SaveBmp(Solid(50, 50, 0x123456), dir / "mouse.bmp");
    const int shows = host.Shows;
    skin->LoadPicture("MouseImage", dir.Path(), "mouse.bmp");
    EXPECT_EQ(WorkAt(20, 20), 0x123456u);
    // The picture goes into Normal as well, so a later redraw that copies from Normal keeps it.
    EXPECT_EQ(PixelColour(skin->Normal(), 39, 39), 0x123456u);
    EXPECT_EQ(WorkAt(40, 40), kNormalColour);
    EXPECT_GT(host.Shows, shows);
    // A file that cannot be read leaves the earlier picture in place.
    skin->LoadPicture("MouseImage", dir.Path(), "gone.bmp");
    EXPECT_EQ(WorkAt(20, 20), 0x123456u);
}

TEST_F(SkinDrawTest, PresentHandsWorkOverOnlyWhenChanged) {
    Build({"A,0,0,10,10"});
    // Counts are compared with this start value, since building the skin has already shown the
    // surface.
    const int shows = host.Shows;
    skin->Present(false);
    EXPECT_EQ(host.Shows, shows);
    skin->SetCaption("A", "x");
    EXPECT_EQ(host.Shows, shows + 1);
    skin->SetCaption("A", "x");
    EXPECT_EQ(host.Shows, shows + 1) << "same text, nothing to show";
    skin->RedrawAll();
    EXPECT_EQ(host.Shows, shows + 2);
}

}  // namespace
}  // namespace vantrel
