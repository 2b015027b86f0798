/*
 * Feeds mouse positions to a skin and checks control states, raised events, drawn colours and
 * window movement. Press reports a position with the button held and Move one with it up, so a
 * click is completed by the Move that follows a Press, and a second Press elsewhere is a drag. The
 * skin remembers the control that was pressed until the button is up, which is why the order of
 * calls matters in nearly every test. Names of controls that raised an event collect in events,
 * and the fake host supplies the cursor and records how the window was moved.
 */
#include <gtest/gtest.h>

#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

class SkinMouseTest : public SkinFixture {};

TEST_F(SkinMouseTest, PressAndReleaseInsideClicksOnce) {
    Build({"OK,10,10,20,20"});
    Move(15, 15);
    EXPECT_TRUE(Button("OK").MainArea.Hover);
    EXPECT_EQ(WorkAt(15, 15), kOverColour);
    // The press only captures the control. The event waits for the release, so the user can still
    // leave the control and cancel.
    Press(15, 15);
    EXPECT_EQ(WorkAt(15, 15), kDownColour);
    EXPECT_EQ(skin->Captured(), &Button("OK"));
    EXPECT_TRUE(events.empty());
    Move(15, 15);
    EXPECT_EQ(events, std::vector<std::string>{"OK"});
    EXPECT_EQ(WorkAt(15, 15), kNormalColour) << "the state is released after the handler";
    EXPECT_EQ(skin->Captured(), nullptr);
}

TEST_F(SkinMouseTest, LeavingWhilePressedAndReturningFollowsTheStateTable) {
    Build({"OK,10,10,20,20"});
    Press(15, 15);
    Press(100, 100);  // out, button held
    const SkinArea& a = Button("OK").MainArea;
    // Pressed remembers that the press began on this control, while Down also needs the pointer to
    // be inside. Leaving clears Down alone, so coming back can set it again.
    EXPECT_TRUE(a.Pressed);
    EXPECT_FALSE(a.Down);
    EXPECT_EQ(WorkAt(15, 15), kNormalColour);
    Press(16, 16);  // back in
    EXPECT_TRUE(a.Down);
    Press(100, 100);
    Move(100, 100);  // released outside
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(a.Pressed);
    EXPECT_FALSE(a.Hover);
    EXPECT_EQ(skin->Captured(), nullptr);
    EXPECT_EQ(host.Moved, QPoint()) << "a press on a control never drags";
}

TEST_F(SkinMouseTest, BackgroundPressDragsTheWindowByTheCursorMovement) {
    Build({"OK,10,10,20,20"});
    // The drag is measured from the host's cursor and not from the positions passed to Press,
    // which are relative to a window that moves. The cursor must therefore be set before each
    // call.
    host.Cursor = {500, 400};
    Press(100, 100);
    EXPECT_TRUE(skin->Dragging());
    host.Cursor = {530, 390};
    Press(130, 90);
    host.Cursor = {531, 391};
    Press(131, 91);
    // The sum of both steps: 531 - 500 = 31 and 391 - 400 = -9.
    EXPECT_EQ(host.Moved, QPoint(31, -9));
    Move(131, 91);
    EXPECT_FALSE(skin->Dragging());
    // The button is up, so this large cursor movement must not reach the window.
    host.Cursor = {600, 600};
    Move(200, 200);
    EXPECT_EQ(host.Moved, QPoint(31, -9));
}

TEST_F(SkinMouseTest, WhereTheWindowSystemMovesWindowsTheDragIsHandedToIt) {
    Build({"OK,10,10,20,20"});
    host.SystemMovesWork = true;
    host.Cursor = {500, 400};
    Press(100, 100);
    EXPECT_EQ(host.SystemMoves, 1);
    EXPECT_FALSE(skin->Dragging());
    host.Cursor = {530, 390};
    Press(130, 90);
    EXPECT_EQ(host.Moved, QPoint()) << "the skin does not move the window as well";
    EXPECT_EQ(host.SystemMoves, 1) << "one hand-over per press";
    // The release ends the first press. Without it, the next call would continue that press and
    // not start one on the control.
    Move(130, 90);
    Press(20, 20);
    EXPECT_EQ(host.SystemMoves, 1) << "a press on a control starts no drag";
}

TEST_F(SkinMouseTest, LabelsDoNotDragButPicturesAndLinkedAreasDo) {
    Build({"Label,0,0,50,20", "Picture,0,30,50,20", "Btn1,100,0,20,20", "BtnExt1,0,60,50,20"});
    skin->SetCaptionStyle("Label", "text",
                          {.Align = CaptionAlign::Centre, .FontSize = 8, .IsLabel = true});
    skin->MakePicture("Picture");
    skin->LinkImageArea("Btn1", "BtnExt1");
    Press(10, 10);
    EXPECT_FALSE(skin->Dragging());
    Move(10, 10);
    EXPECT_TRUE(events.empty()) << "a label raises no event";
    // The second point lies in BtnExt1, which linking has taken out of the shown controls, so the
    // press counts as one on the background.
    for (const QPoint p : {QPoint(10, 40), QPoint(10, 70)}) {
        Press(p.x(), p.y());
        EXPECT_TRUE(skin->Dragging()) << p.x() << "," << p.y();
        Move(p.x(), p.y());
    }
}

TEST_F(SkinMouseTest, InactiveWindowShowsNoHover) {
    Build({"OK,10,10,20,20"});
    Move(15, 15);
    // The pointer has not moved since the last call, so it is the inactive window alone that
    // clears the hover.
    skin->HandleMouse(15, 15, false, false);
    EXPECT_FALSE(Button("OK").MainArea.Hover);
    EXPECT_EQ(WorkAt(15, 15), kNormalColour);
    skin->HandleMouse(15, 15, true, false);
    skin->HandleMouse(15, 15, false, false);
    EXPECT_TRUE(events.empty());
}

TEST_F(SkinMouseTest, HoverTimerClearsTheLookWhenThePointerHasLeft) {
    Build({"OK,10,10,20,20"});
    Move(15, 15);
    EXPECT_TRUE(skin->HoverTimerRunning());
    skin->HandleHoverTimer();
    EXPECT_TRUE(Button("OK").MainArea.Hover) << "still over the view";
    // Once the pointer is outside the view no mouse call may come to clear the hover, so the timer
    // asks the host instead. It stops itself when there is nothing left to watch.
    host.OverView = false;
    skin->HandleHoverTimer();
    EXPECT_FALSE(Button("OK").MainArea.Hover);
    EXPECT_FALSE(skin->HoverTimerRunning());
    EXPECT_EQ(WorkAt(15, 15), kNormalColour);
}

TEST_F(SkinMouseTest, RingAndArcHitTests) {
    // Ring around (50, 50), radii 20..40, arc from right (0 degrees) clockwise to down (90).
    Build({"Ring,0,0,100,100,50,50,40,20", "Arc,100,0,100,100,150,50,40,20,190,50,150,90"});
    // Goes through a real mouse move, so the hit test is checked together with the state it sets.
    auto hovered = [&](const char* name, int x, int y) {
        Move(x, y);
        return Button(name).MainArea.Hover;
    };
    EXPECT_TRUE(hovered("Ring", 80, 50));
    EXPECT_FALSE(hovered("Ring", 50, 50)) << "inside the inner radius";
    EXPECT_FALSE(hovered("Ring", 95, 95)) << "beyond the outer radius";
    // 35 pixels from the centre, between the radii 20 and 40. The corner (95, 95) lies in the
    // control's rectangle but is about 64 away.
    EXPECT_TRUE(hovered("Ring", 50, 15));
    // 25 right of and 20 below the centre (150, 50): distance 32, angle about 39 degrees, inside
    // both the ring and the arc.
    EXPECT_TRUE(hovered("Arc", 175, 70)) << "in the lower-right quarter";
    // At distance 27 this point is on the ring, but its angle of about 202 degrees is beyond the
    // end at 90.
    EXPECT_FALSE(hovered("Arc", 125, 40)) << "left of the centre: outside the sweep";
}

TEST_F(SkinMouseTest, IndependentCheckBoxTogglesWithAnEventEachTime) {
    Build({"Box,10,10,20,20"});
    // Group -1 means no group: the box toggles by itself and can be cleared by a click, unlike a
    // radio button.
    skin->SetCheckGroup("Box", -1);
    Click(15, 15);
    EXPECT_TRUE(skin->IsChecked("Box"));
    Click(15, 15);
    EXPECT_FALSE(skin->IsChecked("Box"));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SkinMouseTest, ABoxCheckedByItsOwnerTakesTheFirstClick) {
    Build({"Box,10,10,20,20"});
    skin->SetCheckGroup("Box", -1);
    skin->SetChecked("Box", true);  // as a window shows a stored state, the pointer not moved
    // No Move comes first, so the control has never been hovered. The press must still count, and
    // the box must go from checked to clear with one event.
    Press(15, 15);
    Move(15, 15);
    EXPECT_FALSE(skin->IsChecked("Box"));
    EXPECT_EQ(events, (std::vector<std::string>{"Box"}));
}

TEST_F(SkinMouseTest, RadioGroupChecksOneAndReportsOnlyTheClickedControl) {
    Build({"P1,0,0,20,20", "P2,30,0,20,20", "P3,60,0,20,20", "Other,90,0,20,20"});
    skin->SetCheckGroupList({"P1", "P2", "P3"}, 0);
    skin->SetCheckGroup("Other", 1);
    // Checking from code raises no event: after the click below, the list holds P2 alone.
    skin->SetChecked("P1", true);
    skin->SetChecked("Other", true);
    Click(35, 5);
    EXPECT_EQ(events, std::vector<std::string>{"P2"});
    EXPECT_FALSE(skin->IsChecked("P1"));
    EXPECT_TRUE(skin->IsChecked("P2"));
    EXPECT_TRUE(skin->IsChecked("Other")) << "another group is left alone";
    EXPECT_EQ(WorkAt(5, 5), kNormalColour);
    Click(35, 5);
    EXPECT_EQ(events.size(), 1u) << "an already checked radio button raises no event";
    skin->SetChecked("P2", false);
    EXPECT_TRUE(skin->IsChecked("P2")) << "cleared only by checking another";
}

TEST_F(SkinMouseTest, SpinStepsWithinItsRangeAndShowsItsNumber) {
    Build({"DPI,0,0,60,20"});
    // Range 0 to 5, starting at 4. The two arrows take the right 15 columns, one above the other,
    // with row 10 left between them.
    skin->MakeSpin("DPI", 0, 5, 4, true, "");
    const SkinControl& spin = Button("DPI");
    EXPECT_EQ(spin.Area(SkinAreaId::SpinField).Rect.Right, 44);
    EXPECT_EQ(spin.Area(SkinAreaId::SpinUp).Rect, (SkinRect{45, 0, 60, 10}));
    EXPECT_EQ(spin.Area(SkinAreaId::SpinDown).Rect, (SkinRect{45, 11, 60, 20}));
    EXPECT_EQ(spin.Caption, "4");
    Click(50, 4);
    EXPECT_EQ(spin.SpinValue(), 5);
    EXPECT_EQ(events.size(), 1u);
    Click(50, 4);
    EXPECT_EQ(spin.SpinValue(), 5);
    EXPECT_EQ(events.size(), 1u) << "at its maximum the up arrow raises no event";
    Click(50, 15);
    EXPECT_EQ(spin.SpinValue(), 4);
    EXPECT_EQ(spin.Caption, "4");
    Click(10, 10);
    EXPECT_EQ(events.size(), 2u) << "the number field does not step";
    // A value outside the range is not refused but moved to the nearest end, here 5.
    skin->SetSpinValue("DPI", 99, "");
    EXPECT_EQ(spin.SpinValue(), 5);
}

TEST_F(SkinMouseTest, StraightSliderTakesItsValueFromThePoint) {
    Build({"S,0,50,110,10"});
    skin->MakeSlider("S", 0, 10, 0, RangeDirection::Normal);
    // The thumb centres on the point: 55 - 5 = 50 pixels of travel at 10 pixels a step gives 5. At
    // 109 the thumb would start at 104 and is held at 100, and at 0 it would start at -5 and is
    // held at 0.
    Click(55, 55);
    EXPECT_EQ(Button("S").SliderValue(), 5);
    EXPECT_EQ(events.size(), 1u);
    Click(109, 55);
    EXPECT_EQ(Button("S").SliderValue(), 10);
    Click(0, 55);
    EXPECT_EQ(Button("S").SliderValue(), 0);
}

TEST_F(SkinMouseTest, ReversedSliderHasItsMaximumAtTheLeft) {
    Build({"S,0,50,110,10"});
    skin->MakeSlider("S", 0, 10, 0, RangeDirection::Reversed);
    // Value 0 puts the thumb at the right end, and the clicks below count from there.
    EXPECT_EQ(Button("S").Area(SkinAreaId::Thumb).Rect.Right, 110);
    Click(0, 55);
    EXPECT_EQ(Button("S").SliderValue(), 10);
    Click(55, 55);
    EXPECT_EQ(Button("S").SliderValue(), 5);
}

TEST_F(SkinMouseTest, DraggingTheThumbReportsEachChangeAndSnapsOnRelease) {
    Build({"S,0,50,110,10"});
    skin->MakeSlider("S", 0, 10, 0, RangeDirection::Normal);
    Press(5, 55);  // on the thumb at value 0
    EXPECT_EQ(Button("S").CapturedArea, SkinAreaId::Thumb);
    // The thumb's left edge goes to 33 - 5 = 28, which is 2.8 steps and rounds to 3. At 34 it is
    // 2.9 steps, still 3, so no event follows.
    Press(33, 55);
    EXPECT_EQ(Button("S").SliderValue(), 3);
    EXPECT_EQ(Button("S").Area(SkinAreaId::Thumb).Rect.Left, 28) << "the thumb follows the pointer";
    Press(34, 55);
    EXPECT_EQ(events.size(), 1u) << "no event while the value stays";
    // The left edge is at 61, which is 6.1 steps and gives 6. While held, the thumb stays at 61,
    // and the release moves it to 6 * 10 = 60.
    Press(66, 55);
    EXPECT_EQ(Button("S").SliderValue(), 6);
    EXPECT_EQ(events.size(), 2u);
    Move(66, 55);
    EXPECT_EQ(Button("S").Area(SkinAreaId::Thumb).Rect.Left, 60) << "snapped onto the value";
    EXPECT_EQ(Button("S").CapturedArea, SkinAreaId::None);
}

TEST_F(SkinMouseTest, ArcSliderIgnoresPointsBeyondItsEnd) {
    // Ring around (60, 60), arc from right clockwise to down: 90 degrees.
    Build({"Knob,0,0,120,120,60,60,50,20,100,60,60,100"});
    skin->MakeSlider("Knob", 0, 90, 0, RangeDirection::Normal);
    // The range of 90 covers 90 degrees, so one degree is one step. The point is 25 right of and
    // 25 below the centre.
    Click(85, 85);  // 45 degrees
    EXPECT_EQ(Button("Knob").SliderValue(), 45);
    // This point is as far from the centre as the last one and so lies on the ring. Only its angle
    // rules it out, and the value is kept rather than moved to an end.
    Click(35, 35);  // 225 degrees: beyond the arc
    EXPECT_EQ(Button("Knob").SliderValue(), 45);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SkinMouseTest, DisabledControlsRaiseNothingAndUnknownNamesAreIgnored) {
    Build({"OK,10,10,20,20"});
    skin->SetEnabled("OK", false);
    Click(15, 15);
    EXPECT_TRUE(events.empty());
    // Setters given an unknown name do nothing, and questions about one get false or a null
    // pointer.
    skin->SetCaption("Nope", "x");
    skin->SetChecked("Nope", true);
    skin->MakeSpin("Nope", 0, 1, 0, true, "");
    EXPECT_FALSE(skin->IsChecked("Nope"));
    EXPECT_EQ(skin->FindButton("ok"), nullptr) << "names are case-sensitive";
}

TEST_F(SkinMouseTest, HandlerCalledOnReleaseReleasesTheMouseState) {
    Build({"OK,10,10,20,20"});
    // The pointer is still over the control after the click, so Hover can only be off because the
    // release cleared it.
    Click(15, 15);
    EXPECT_FALSE(Button("OK").MainArea.Hover) << "released after the handler ran";
}

}  // namespace
}  // namespace vantrel
