/*
 * Shows small skins in a real SkinView and checks what assistive technology and the keyboard get
 * from them. A test calls Show with its controls, turns them into spin boxes, sliders, labels and
 * so on through the Skin, then asks Qt's accessible tree about them or sends key and mouse events
 * to the view. The outcome is read back from the accessible interfaces, from the view's focused
 * control, or from the fixture's events list, which holds the names of the controls that acted, in
 * order.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>

#include "skin/widgets/SkinAccessible.h"
#include "skin/widgets/SkinView.h"
#include "support/EventLoop.h"
#include "support/SkinFixture.h"

namespace vantrel {
namespace {

using namespace test;

// A skin shown by a real SkinView, so the accessible tree is the one Qt publishes.
class SkinAccessibleTest : public SkinFixture {
protected:
    SkinView view;
    // Declared after view and so destroyed before it, since the Skin is given a pointer to the
    // view.
    std::unique_ptr<Skin> shown;

    // Build comes first, because the Skin is then made from skin.ini in the fixture's folder. The
    // kinds, captions and names are set by the test afterwards, on the skin already shown, so the
    // accessible tree has to follow later changes.
    void Show(const std::vector<std::string>& controls) {
        Build(controls);
        shown = std::make_unique<Skin>(dir.Path(), "skin.ini", &view, *this);
        view.SetSkin(shown.get());
        view.show();
    }
    QAccessibleInterface* ViewInterface() { return QAccessible::queryAccessibleInterface(&view); }
    // Finds a child by its place on the screen, not by its name, because the accessible name is
    // one of the things under test and may be empty. Accessible rectangles are in screen
    // coordinates, hence mapToGlobal. Two controls with the same rectangle could not be told
    // apart. A control left out of the tree gives a failure and a null pointer, so a test that
    // uses the result directly needs a control that is published.
    QAccessibleInterface* Child(const std::string& name) {
        QAccessibleInterface* parent = ViewInterface();
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* c = parent->child(i);
            if (c != nullptr && c->rect().size() == ControlSize(name) &&
                c->rect().topLeft() == view.mapToGlobal(ControlTopLeft(name))) {
                return c;
            }
        }
        ADD_FAILURE() << "no accessible child for " << name;
        return nullptr;
    }
    QSize ControlSize(const std::string& name) {
        const SkinRect& r = shown->FindButton(name)->MainArea.Rect;
        return {r.Width(), r.Height()};
    }
    QPoint ControlTopLeft(const std::string& name) {
        const SkinRect& r = shown->FindButton(name)->MainArea.Rect;
        return {r.Left, r.Top};
    }
    // Sends the press straight to the view and handles it before returning, so it works whichever
    // widget has Qt's focus. No release is sent.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&view, &press);
    }
};

TEST_F(SkinAccessibleTest, EachKindHasItsRoleAndTheCaptionOrGivenNameAsItsName) {
    Show({"OK,0,0,20,10", "Label,20,0,20,10", "Box,40,0,20,10", "Radio,60,0,20,10",
          "Spin,80,0,40,10", "Slide,0,20,100,10", "Gauge,0,40,100,10", "Pic,0,60,20,10",
          "Field,40,60,60,10"});
    shown->SetCaption("OK", "Apply");
    shown->SetCaptionStyle(
        "Label", "Polling rate",
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true});
    // The group number decides the role: -1 gives a check box that stands alone, while 2 gives a
    // radio button.
    shown->SetCheckGroup("Box", -1);
    shown->SetAccessibleName("Box", "Pointer trails");
    shown->SetCheckGroup("Radio", 2);
    shown->SetCaption("Radio", "500 Hz");
    shown->MakeSpin("Spin", 1, 10, 3, true, {});
    shown->SetAccessibleName("Spin", "Wheel lines");
    shown->MakeSlider("Slide", 0, 3, 2, RangeDirection::Normal);
    shown->SetAccessibleName("Slide", "Brightness");
    shown->MakeGauge("Gauge", 0, 100, 40, 0, GaugeText::Shown, RangeDirection::Normal);
    shown->SetAccessibleName("Gauge", "Battery");
    shown->MakePicture("Pic");
    shown->SetAccessibleName("Pic", "Battery state");
    // With both a caption and a given name, the given name becomes the accessible name and the
    // caption moves to the description.
    shown->SetCaption("Field", "Middle Button");
    shown->SetAccessibleName("Field", "Button 3");
    shown->MarkOpensMenu("Field");

    // The description carries what the name does not say: the number in a spin box, the percentage
    // on a gauge, the choice shown in a drop-down. It is empty for the other controls here.
    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"OK", QAccessible::Button, "Apply", ""},
        {"Label", QAccessible::StaticText, "Polling rate", ""},
        {"Box", QAccessible::CheckBox, "Pointer trails", ""},
        {"Radio", QAccessible::RadioButton, "500 Hz", ""},
        {"Spin", QAccessible::SpinBox, "Wheel lines", "3"},
        {"Slide", QAccessible::Slider, "Brightness", ""},
        {"Gauge", QAccessible::ProgressBar, "Battery", "40%"},
        {"Pic", QAccessible::Graphic, "Battery state", ""},
        {"Field", QAccessible::ComboBox, "Button 3", "Middle Button"},
    };
    // Together with the lookups below, this rules out extra children as well as lost ones.
    ASSERT_EQ(ViewInterface()->childCount(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        QAccessibleInterface* child = Child(c.control);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), c.role) << c.control;
        EXPECT_EQ(child->text(QAccessible::Name), c.name) << c.control;
        EXPECT_EQ(child->text(QAccessible::Description), c.description) << c.control;
        EXPECT_EQ(child->parent(), ViewInterface()) << c.control;
    }
    QAccessibleValueInterface* spin = Child("Spin")->valueInterface();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->currentValue().toInt(), 3);
    EXPECT_EQ(spin->minimumValue().toInt(), 1);
    EXPECT_EQ(spin->maximumValue().toInt(), 10);
    EXPECT_EQ(Child("Gauge")->valueInterface()->currentValue().toInt(), 40);
    // A push button has no number to offer, so it must not claim a value interface.
    EXPECT_EQ(Child("OK")->valueInterface(), nullptr);
}

TEST_F(SkinAccessibleTest, StatesFollowTheControl) {
    Show({"Box,0,0,20,10", "Off,20,0,20,10", "Hidden,40,0,20,10", "Label,60,0,20,10",
          "Pic,80,0,20,10"});
    shown->MakePicture("Pic");
    // A picture without a name is left out of the tree, and Child would then find nothing to ask
    // for its state.
    shown->SetAccessibleName("Pic", "Battery state");
    shown->SetCheckGroup("Box", -1);
    shown->SetChecked("Box", true);
    shown->SetCaption("Off", "Apply");
    shown->SetEnabled("Off", false);
    shown->SetCaption("Hidden", "Help");
    // A hidden control that has a caption remains a child and is reported as invisible, so Child
    // can still find it.
    shown->FindButton("Hidden")->Shown = false;
    shown->SetCaptionStyle(
        "Label", "Text",
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true});

    const QAccessible::State box = Child("Box")->state();
    EXPECT_TRUE(box.checkable && box.checked && box.focusable);
    EXPECT_FALSE(box.disabled || box.invisible);
    const QAccessible::State off = Child("Off")->state();
    EXPECT_TRUE(off.disabled);
    EXPECT_FALSE(off.focusable);
    EXPECT_TRUE(Child("Hidden")->state().invisible);
    EXPECT_FALSE(Child("Pic")->state().invisible) << "a picture is burnt into the surface";
    const QAccessible::State label = Child("Label")->state();
    EXPECT_FALSE(label.disabled) << "a caption is text, not a disabled button";
    EXPECT_FALSE(label.focusable);

    // The state read earlier is a copy, so the child is asked again to see the change.
    shown->SetChecked("Box", false);
    EXPECT_FALSE(Child("Box")->state().checked);
}

TEST_F(SkinAccessibleTest, PressTakesTheClickPathAndSkipsDisabledControls) {
    Show({"OK,0,0,20,10", "Box,20,0,20,10", "Off,40,0,20,10"});
    shown->SetCheckGroup("Box", -1);
    // The caption keeps this disabled control in the tree; without a name it would be left out and
    // there would be nothing to press.
    shown->SetCaption("Off", "Reset");
    shown->SetEnabled("Off", false);
    const QString press = QAccessibleActionInterface::pressAction();

    Child("OK")->actionInterface()->doAction(press);
    Child("Box")->actionInterface()->doAction(press);
    Child("Off")->actionInterface()->doAction(press);

    // The disabled control adds no event, although doAction was called on it like on the others.
    EXPECT_EQ(events, (std::vector<std::string>{"OK", "Box"}));
    EXPECT_TRUE(shown->IsChecked("Box"));
    EXPECT_TRUE(Child("Off")->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(shown->Captured(), nullptr) << "the press is released again";
}

TEST_F(SkinAccessibleTest, TabMovesAmongEnabledControlsAndSpaceEnterAndArrowsAct) {
    // The label, the disabled button and the picture stand between the usable controls, so the Tab
    // order shows whether they are skipped.
    Show({"A,0,0,20,10", "Label,20,0,20,10", "Off,40,0,20,10", "Spin,60,0,40,10",
          "Slide,0,20,100,10", "Pic,0,40,20,10", "B,20,40,20,10"});
    shown->SetCaptionStyle(
        "Label", "Text",
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true});
    shown->SetEnabled("Off", false);
    shown->MakeSpin("Spin", 0, 5, 2, true, {});
    shown->MakeSlider("Slide", 0, 3, 1, RangeDirection::Normal);
    shown->MakePicture("Pic");

    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Tab);
        // Checked before the name is read, because the view has no focused control until something
        // takes the focus.
        ASSERT_NE(view.FocusedControl(), nullptr);
        order.push_back(view.FocusedControl()->Name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "Spin", "Slide", "B"}));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(view.FocusedControl()->Name, "Slide");

    // The slider goes from 1 to 2. Shift+Tab then leads to the spin box, where two Ups and a Down
    // give 2, 3, 4 and 3 again, and once more to the button, where Space and Enter both press it.
    Key(Qt::Key_Right);
    EXPECT_EQ(shown->FindButton("Slide")->SliderValue(), 2);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(shown->FindButton("Spin")->SpinValue(), 4);
    Key(Qt::Key_Down);
    EXPECT_EQ(shown->FindButton("Spin")->SpinValue(), 3);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    // One event for each key that acted: one slider step, three spin steps and two presses. Tab
    // and Shift+Tab add none.
    EXPECT_EQ(events, (std::vector<std::string>{"Slide", "Spin", "Spin", "Spin", "A", "A"}));
}

TEST_F(SkinAccessibleTest, NoControlIsReadOutByItsSkinNameAndTheEmptyOnesAreLeftOut) {
    Show({"BUTTON_OK1,0,0,20,10", "Caption Message1,20,0,60,10", "Profile 1 name,80,0,20,10",
          "BatteryImage,100,0,20,10", "Page position,120,0,20,10", "Battery,140,0,40,10",
          "Caption Title,0,20,100,10"});
    const CaptionStyle label{
        .Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true};
    shown->SetCaptionStyle("Caption Message1", {}, label);
    shown->SetCaptionStyle("Caption Title", "Warning!", label);
    shown->SetEnabled("Profile 1 name", false);
    shown->MakePicture("BatteryImage");
    shown->FindButton("Page position")->Shown = false;
    shown->MakeGauge("Battery", 0, 100, 40, 0, GaugeText::Shown, RangeDirection::Normal);

    // A nameless control is told of only while it can be used. An empty label, a disabled button,
    // a picture, a hidden control and a gauge cannot be, so without a name they are left out.
    struct Case {
        const char* control;
        bool told;  // whether assistive technology is told of it
        const char* name;
    };
    const Case cases[] = {
        {"BUTTON_OK1", true, ""},  // usable, so told of; its window must name it
        {"Caption Message1", false, ""},
        {"Profile 1 name", false, ""},
        {"BatteryImage", false, ""},
        {"Page position", false, ""},
        {"Battery", false, ""},  // its caption is its value, not its name
        {"Caption Title", true, "Warning!"},
    };
    QAccessibleInterface* pane = ViewInterface();
    for (const Case& c : cases) {
        SkinControl& control = *shown->FindButton(c.control);
        EXPECT_EQ(AccessibleName(control), c.name) << c.control;
        // Goes through the view's id for the control instead of Child, since Child sees only what
        // is published and would report a failure for those left out. A negative index means the
        // pane does not count the interface among its children.
        QAccessibleInterface* iface = QAccessible::accessibleInterface(view.AccessibleId(control));
        EXPECT_EQ(pane->indexOfChild(iface) >= 0, c.told) << c.control;
    }
    ASSERT_EQ(pane->childCount(), 2);
    for (int i = 0; i < pane->childCount(); ++i) {
        // The tree must agree in both directions: a child names the pane as its parent, and its
        // index leads back to the same child though other controls are skipped in between.
        EXPECT_EQ(pane->child(i)->parent(), pane);
        EXPECT_EQ(pane->indexOfChild(pane->child(i)), i);
    }
    shown->SetCaption("Caption Message1", "Save the profile first!");
    EXPECT_EQ(pane->childCount(), 3) << "a label is told of once it has text";
}

// A click moves the keyboard's place to the control clicked, wherever Tab had left it, so the
// arrows move what was clicked.
TEST_F(SkinAccessibleTest, ATextFieldKeepsTheKeysUnlessTheControlClickedTakesTheArrows) {
    Show({"A,0,0,20,10", "Slide,0,30,100,10"});
    shown->MakeSlider("Slide", 0, 10, 5, RangeDirection::Normal);
    QLineEdit field(&view);  // as the key field that waits for a key beside the modifiers
    field.setGeometry(0, 60, 40, 10);
    field.show();
    // Qt gives keyboard focus to a widget only in the active window, and activation can arrive
    // later, so the test waits until the field really has the focus.
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    field.setFocus();
    ASSERT_TRUE(test::WaitFor([&field] { return field.hasFocus(); }));
    // Clicks two pixels in from the left edge at half height. The events go directly to the view,
    // so the line edit on top of it does not take part in the delivery.
    auto press = [this](const SkinRect& r) {
        const QPoint at(r.Left + 2, r.Top + r.Height() / 2);
        QMouseEvent down(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &up);
    };
    // The view's focused control and Qt's keyboard focus are separate. A push button moves the
    // first and leaves the second with the text field; a slider, which needs the arrows, takes
    // both.
    press(shown->FindButton("A")->MainArea.Rect);
    EXPECT_EQ(view.FocusedControl()->Name, "A") << "the mark moves";
    EXPECT_TRUE(field.hasFocus()) << "the keys stay with the field";
    press(shown->FindButton("Slide")->MainArea.Rect);
    EXPECT_EQ(view.FocusedControl()->Name, "Slide");
    EXPECT_TRUE(view.hasFocus()) << "the arrows go to the slider clicked";
}

TEST_F(SkinAccessibleTest, AClickMovesTheFocusToTheClickedControl) {
    Show({"A,0,0,20,10", "Spin,30,0,60,20", "Slide,0,30,100,10", "Label,0,50,40,10",
          "B,50,50,20,10"});
    shown->MakeSpin("Spin", 0, 9, 4, true, {});
    shown->MakeSlider("Slide", 0, 10, 5, RangeDirection::Normal);
    shown->SetCaptionStyle(
        "Label", "Text",
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true});
    // The areas are functions so that they are worked out when their case runs. An earlier click
    // may have changed the slider, and a rectangle taken beforehand could then miss the thumb.
    auto spinField = [this] { return shown->FindButton("Spin")->Area(SkinAreaId::SpinField).Rect; };
    auto spinDown = [this] { return shown->FindButton("Spin")->Area(SkinAreaId::SpinDown).Rect; };
    auto thumb = [this] { return shown->FindButton("Slide")->Area(SkinAreaId::Thumb).Rect; };
    auto track = [this] {
        SkinRect r = shown->FindButton("Slide")->MainArea.Rect;
        r.Left = r.Right - 4;  // the far end, away from the thumb
        return r;
    };
    auto button = [this] { return shown->FindButton("B")->MainArea.Rect; };
    struct Case {
        const char* where;
        std::function<SkinRect()> area;
        const char* focused;
    };
    const Case cases[] = {
        {"the spin box's field", spinField, "Spin"},
        {"the spin box's arrow", spinDown, "Spin"},
        {"the slider's thumb", thumb, "Slide"},
        {"the slider's track", track, "Slide"},
        {"a push button", button, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Starts from another control before each click, so that a click which does nothing cannot
        // pass on the focus left by the case before.
        view.SetFocusedControl(shown->FindButton("A"));
        const SkinRect r = c.area();
        const QPoint at(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        // The release ends the click, so the next case does not begin with a button still held
        // down.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
        ASSERT_NE(view.FocusedControl(), nullptr);
        EXPECT_EQ(view.FocusedControl()->Name, c.focused);
    }
    view.SetFocusedControl(shown->FindButton("A"));
    // The middle of the label, which spans 40 by 10 from (0, 50). The focus was put on A just
    // before and has to stay there.
    const QPoint label(20, 55);
    QMouseEvent press(QEvent::MouseButtonPress, label, view.mapToGlobal(label), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    EXPECT_EQ(view.FocusedControl()->Name, "A") << "a caption takes no focus";

    // The arrows then step what was clicked.
    for (const char* control : {"Spin", "Slide"}) {
        SkinControl& c = *shown->FindButton(control);
        const SkinRect& r = c.MainArea.Rect;
        const QPoint at(r.Left + 2, r.Top + r.Height() / 2);
        view.SetFocusedControl(shown->FindButton("A"));
        QMouseEvent click(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &click);
        // Read after the click and before the key, so that whatever the click itself did to the
        // value is not counted as the arrow's step.
        const int before = c.Kind() == SkinControlKind::Spin ? c.SpinValue() : c.SliderValue();
        Key(Qt::Key_Up);
        EXPECT_EQ(c.Kind() == SkinControlKind::Spin ? c.SpinValue() : c.SliderValue(), before + 1)
            << control;
    }
}

TEST_F(SkinAccessibleTest, ADropDownsOpenMenuIsItsChild) {
    Show({"Field,0,0,60,10"});
    shown->MarkOpensMenu("Field");
    QMenu menu;
    menu.addAction("Forward");
    EXPECT_EQ(Child("Field")->childCount(), 0);
    // The view is told which control the menu belongs to; the menu itself knows nothing of the
    // control. popup returns at once, unlike exec, so the tree can be examined while the menu is
    // open.
    view.SetOpenMenu(shown->FindButton("Field"), &menu);
    menu.popup(view.mapToGlobal(QPoint(0, 10)));
    QAccessibleInterface* field = Child("Field");
    ASSERT_EQ(field->childCount(), 1);
    EXPECT_EQ(field->child(0)->object(), &menu);
    EXPECT_EQ(field->child(0)->child(0)->text(QAccessible::Name), "Forward");
    menu.hide();
    // The same interface is asked again: the menu counts as a child only while it is showing,
    // without a second call to SetOpenMenu.
    EXPECT_EQ(field->childCount(), 0);
}

TEST_F(SkinAccessibleTest, AControlOfAReplacedSkinIsNoLongerValid) {
    Show({"OK,0,0,20,10"});
    QAccessibleInterface* ok = Child("OK");
    // The id is kept because the interface itself is dropped with the skin. After that the pointer
    // must not be used, while looking up the id simply gives null.
    const QAccessible::Id id = QAccessible::uniqueId(ok);
    // The view lets go of the skin before the skin is destroyed, so it is not left holding a
    // pointer to it.
    view.SetSkin(nullptr);
    shown.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "dropped with its skin";
    EXPECT_EQ(ViewInterface()->childCount(), 0);
}

}  // namespace
}  // namespace vantrel
