#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "skin/SkinFixture.h"
#include "skin/widgets/SkinAccessible.h"
#include "skin/widgets/SkinView.h"

namespace vantrel {
namespace {

using namespace test;

// A skin shown by a real SkinView, so the accessible tree is the one Qt publishes.
class SkinAccessibleTest : public SkinFixture {
protected:
    SkinView view;
    std::unique_ptr<Skin> shown;

    void Show(const std::vector<std::string>& controls) {
        Build(controls);
        shown = std::make_unique<Skin>(dir.Path(), "skin.ini", &view,
                                       [this](Skin&, SkinControl& b) { events.push_back(b.Name); });
        view.SetSkin(shown.get());
        view.show();
    }
    QAccessibleInterface* ViewInterface() { return QAccessible::queryAccessibleInterface(&view); }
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
    shown->SetCheckGroup("Box", -1);
    shown->SetCheckGroup("Radio", 2);
    shown->MakeSpin("Spin", 1, 10, 3, true, {});
    shown->SetAccessibleName("Spin", "Wheel lines");
    shown->MakeSlider("Slide", 0, 3, 2, false);
    shown->MakeGauge("Gauge", 0, 100, 40, 0, true, false);
    shown->MakePicture("Pic");
    shown->SetCaption("Field", "Middle Button");
    shown->SetAccessibleName("Field", "Button 3");
    shown->MarkOpensMenu("Field");

    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {"OK", QAccessible::Button, "Apply", ""},
        {"Label", QAccessible::StaticText, "Polling rate", ""},
        {"Box", QAccessible::CheckBox, "Box", ""},
        {"Radio", QAccessible::RadioButton, "Radio", ""},
        {"Spin", QAccessible::SpinBox, "Wheel lines", "3"},
        {"Slide", QAccessible::Slider, "Slide", ""},
        {"Gauge", QAccessible::ProgressBar, "Gauge", ""},
        {"Pic", QAccessible::Graphic, "Pic", ""},
        {"Field", QAccessible::ComboBox, "Button 3", "Middle Button"},
    };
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
    EXPECT_EQ(Child("OK")->valueInterface(), nullptr);
}

TEST_F(SkinAccessibleTest, StatesFollowTheControl) {
    Show({"Box,0,0,20,10", "Off,20,0,20,10", "Hidden,40,0,20,10", "Label,60,0,20,10",
          "Pic,80,0,20,10"});
    shown->MakePicture("Pic");
    shown->SetCheckGroup("Box", -1);
    shown->SetChecked("Box", true);
    shown->SetEnabled("Off", false);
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

    shown->SetChecked("Box", false);
    EXPECT_FALSE(Child("Box")->state().checked);
}

TEST_F(SkinAccessibleTest, PressTakesTheClickPathAndSkipsDisabledControls) {
    Show({"OK,0,0,20,10", "Box,20,0,20,10", "Off,40,0,20,10"});
    shown->SetCheckGroup("Box", -1);
    shown->SetEnabled("Off", false);
    const QString press = QAccessibleActionInterface::pressAction();

    Child("OK")->actionInterface()->doAction(press);
    Child("Box")->actionInterface()->doAction(press);
    Child("Off")->actionInterface()->doAction(press);

    EXPECT_EQ(events, (std::vector<std::string>{"OK", "Box"}));
    EXPECT_TRUE(shown->IsChecked("Box"));
    EXPECT_TRUE(Child("Off")->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(shown->Captured, nullptr) << "the press is released again";
}

TEST_F(SkinAccessibleTest, TabMovesAmongEnabledControlsAndSpaceEnterAndArrowsAct) {
    Show({"A,0,0,20,10", "Label,20,0,20,10", "Off,40,0,20,10", "Spin,60,0,40,10",
          "Slide,0,20,100,10", "Pic,0,40,20,10", "B,20,40,20,10"});
    shown->SetCaptionStyle(
        "Label", "Text",
        {.Align = CaptionAlign::Centre, .FontSize = 8, .TextColour = 0, .IsLabel = true});
    shown->SetEnabled("Off", false);
    shown->MakeSpin("Spin", 0, 5, 2, true, {});
    shown->MakeSlider("Slide", 0, 3, 1, false);
    shown->MakePicture("Pic");

    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        Key(Qt::Key_Tab);
        ASSERT_NE(view.FocusedControl(), nullptr);
        order.push_back(view.FocusedControl()->Name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "Spin", "Slide", "B"}));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(view.FocusedControl()->Name, "Slide");

    Key(Qt::Key_Right);
    EXPECT_EQ(shown->FindButton("Slide")->SliderValue, 2);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(shown->FindButton("Spin")->SpinValue, 4);
    Key(Qt::Key_Down);
    EXPECT_EQ(shown->FindButton("Spin")->SpinValue, 3);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<std::string>{"Slide", "Spin", "Spin", "Spin", "A", "A"}));
}

TEST_F(SkinAccessibleTest, ADropDownsOpenMenuIsItsChild) {
    Show({"Field,0,0,60,10"});
    shown->MarkOpensMenu("Field");
    QMenu menu;
    menu.addAction("Forward");
    EXPECT_EQ(Child("Field")->childCount(), 0);
    view.SetOpenMenu(shown->FindButton("Field"), &menu);
    menu.popup(view.mapToGlobal(QPoint(0, 10)));
    QAccessibleInterface* field = Child("Field");
    ASSERT_EQ(field->childCount(), 1);
    EXPECT_EQ(field->child(0)->object(), &menu);
    EXPECT_EQ(field->child(0)->child(0)->text(QAccessible::Name), "Forward");
    menu.hide();
    EXPECT_EQ(field->childCount(), 0);
}

TEST_F(SkinAccessibleTest, AControlOfAReplacedSkinIsNoLongerValid) {
    Show({"OK,0,0,20,10"});
    QAccessibleInterface* ok = Child("OK");
    const QAccessible::Id id = QAccessible::uniqueId(ok);
    view.SetSkin(nullptr);
    shown.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "dropped with its skin";
    EXPECT_EQ(ViewInterface()->childCount(), 0);
}

}  // namespace
}  // namespace vantrel
