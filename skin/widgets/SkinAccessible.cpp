/*
 * Presents a skin view and the controls drawn in it, which are not widgets, through Qt's
 * accessibility interfaces. The factory wraps a view; that interface lists the controls that pass
 * IsAccessible ahead of the child widgets and finds each one's interface by the id the view gives
 * it. A control's interface answers from the free functions for role, name, description and state,
 * and passes actions back to the view. SnapshotOf gathers a control's name, description, state and
 * value into one record that can be compared with another.
 */
#include "skin/widgets/SkinAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "skin/widgets/SkinView.h"

namespace vantrel {

namespace {

// Looks at the listed flags alone. A flag newly set in SnapshotOf has to be added here as well, or
// two snapshots that differ just in that flag compare equal.
bool SameState(const QAccessible::State& a, const QAccessible::State& b) {
    return a.disabled == b.disabled && a.focusable == b.focusable && a.focused == b.focused &&
           a.pressed == b.pressed && a.checkable == b.checkable && a.checked == b.checked &&
           a.invisible == b.invisible && a.readOnly == b.readOnly && a.expanded == b.expanded;
}

bool HasValue(const SkinControl& c) {
    return c.Value().has_value();
}

// Gives 0 both for a value of 0 and for a control without one; HasValue tells the two apart.
int ValueOf(const SkinControl& c) {
    const std::optional<ControlValue> value = c.Value();
    return value ? value->Value : 0;
}

// A picture is burnt into the surface rather than drawn per state, so it is on screen although
// the engine does not count it as shown.
bool OnScreen(const SkinView& view, const SkinControl& control) {
    return (control.Shown || control.Kind() == SkinControlKind::Picture) && view.isVisible();
}

// One skin control. It holds no pointer of its own into the skin: the control is looked up
// again on every call, so a skin that is rebuilt or freed leaves an invalid interface, not a
// dangling one.
class SkinControlAccessible : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public QAccessibleValueInterface {
public:
    SkinControlAccessible(SkinView& view, const SkinControl& control)
        : view_(&view), control_(&control) {}

    bool isValid() const override { return Control() != nullptr; }
    // No QObject stands behind a skin control, so its interface is reached by id and not through
    // an object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        // Null as well while the top-level widget has no native window yet.
        return view_ != nullptr ? view_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    // A drop-down's open menu is its only child.
    QAccessibleInterface* child(int index) const override {
        QMenu* menu = OpenMenu();
        return index == 0 && menu != nullptr ? QAccessible::queryAccessibleInterface(menu)
                                             : nullptr;
    }
    int childCount() const override { return OpenMenu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        QMenu* menu = OpenMenu();
        // Qt keeps one interface per object, so comparing the pointers is enough to recognise the
        // menu.
        return menu != nullptr && child == QAccessible::queryAccessibleInterface(menu) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const SkinControl* c = Control();
        if (c == nullptr) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return AccessibleName(*c);
            case QAccessible::Description:
                return AccessibleDescription(*c);
            case QAccessible::Value:
                // A control without a value gives empty text here, not the 0 that ValueOf falls
                // back on.
                return HasValue(*c) ? QString::number(ValueOf(*c)) : QString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const SkinControl* c = Control();
        if (c == nullptr) {
            return {};
        }
        const SkinRect& r = c->MainArea.Rect;
        // The area is in the view's pixels, so its corner is mapped to the screen. Control() finds
        // nothing without a view, which is why view_ needs no check of its own here.
        return {view_->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
    }
    QAccessible::Role role() const override {
        const SkinControl* c = Control();
        return c != nullptr ? AccessibleRole(*c) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        const SkinControl* c = Control();
        return c != nullptr ? SnapshotOf(*view_, *c).State : QAccessible::State();
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        const SkinControl* c = Control();
        if (type == QAccessible::ActionInterface) {
            // The casts matter: the result is a bare void pointer and the base classes lie at
            // different offsets in the object, so each has to be converted to the asked type
            // first.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        // The value interface is offered just for a control that holds a number, so a plain button
        // is not announced with a value of 0.
        if (type == QAccessible::ValueInterface && c != nullptr && HasValue(*c)) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return nullptr;
    }

    // Actions: press for what can be clicked, steps for what holds a value.
    QStringList actionNames() const override {
        const SkinControl* c = Control();
        // A control that cannot take the focus offers no actions at all.
        if (c == nullptr || !SkinView::TakesFocus(*c)) {
            return {};
        }
        if (c->Kind() == SkinControlKind::Slider || c->Kind() == SkinControlKind::Spin) {
            return {increaseAction(), decreaseAction(), setFocusAction()};
        }
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        SkinControl* c = Control();
        if (c == nullptr) {
            return;
        }
        if (name == pressAction()) {
            view_->PressControl(*c);
        } else if (name == increaseAction() || name == decreaseAction()) {
            view_->StepControl(*c, name == increaseAction() ? 1 : -1);
        } else if (name == setFocusAction()) {
            // Both calls are needed: SnapshotOf reports a control as focused just when the view
            // has the keyboard focus and the control is the view's focused one.
            view_->setFocus(Qt::OtherFocusReason);
            view_->SetFocusedControl(c);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) {
            return {QStringLiteral("Space")};
        }
        return {};
    }

    QVariant currentValue() const override {
        const SkinControl* c = Control();
        return c != nullptr ? QVariant(ValueOf(*c)) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {}  // values change through the arrows
    QVariant maximumValue() const override {
        const std::optional<ControlValue> value = Value();
        return value ? QVariant(value->Max) : QVariant();
    }
    QVariant minimumValue() const override {
        const std::optional<ControlValue> value = Value();
        return value ? QVariant(value->Min) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    QMenu* OpenMenu() const {
        const SkinControl* c = Control();
        QMenu* menu = c != nullptr ? view_->OpenMenuOf(*c) : nullptr;
        // A menu that exists but is hidden counts as closed, so child, childCount and indexOfChild
        // agree on when there is one.
        return menu != nullptr && menu->isVisible() ? menu : nullptr;
    }
    std::optional<ControlValue> Value() const {
        const SkinControl* c = Control();
        return c != nullptr ? c->Value() : std::nullopt;
    }
    SkinControl* Control() const {
        if (view_ == nullptr || view_->ShownSkin() == nullptr) {
            return nullptr;
        }
        for (const auto& b : view_->ShownSkin()->Controls()) {
            // The stored address serves as a key only. It may belong to a control that is gone, so
            // it is compared and never followed, and the pointer handed out is the one from the
            // skin's list.
            if (b.get() == control_) {
                return b.get();
            }
        }
        return nullptr;
    }

    // Becomes null by itself when the view is destroyed, which makes Control() return null from
    // then on.
    QPointer<SkinView> view_;
    const SkinControl* control_;
};

// The view: its skin's controls first, then any widgets laid over it.
class SkinViewAccessible : public QAccessibleWidget {
public:
    explicit SkinViewAccessible(SkinView* view) : QAccessibleWidget(view, QAccessible::Pane) {}

    int childCount() const override {
        // Controls take the first indexes and widgets follow. With 5 controls and 2 widgets the
        // count is 7, and child 5 is the base class's child 0.
        return static_cast<int>(Controls().size()) + QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<SkinControl*> controls = Controls();
        // Has to come before the comparison with the size, which a negative index would pass and
        // then read outside the vector.
        if (index < 0) {
            return nullptr;
        }
        if (index < static_cast<int>(controls.size())) {
            return QAccessible::accessibleInterface(View()->AccessibleId(*controls[index]));
        }
        return QAccessibleWidget::child(index - static_cast<int>(controls.size()));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<SkinControl*> controls = Controls();
        for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
            if (QAccessible::accessibleInterface(View()->AccessibleId(*controls[i])) == child) {
                return i;
            }
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        // A miss has to stay -1: adding the offset of 5 controls would turn it into 4, the index
        // of the last control.
        return widget < 0 ? -1 : static_cast<int>(controls.size()) + widget;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = View()->mapFromGlobal(QPoint(x, y));
        for (SkinControl* c : Controls()) {
            const SkinRect& r = c->MainArea.Rect;
            // The right and bottom edges are outside, so a point on the border of two adjoining
            // controls belongs to one of them. Where controls overlap, the first in the skin's
            // order is found.
            if (c->Shown && local.x() >= r.Left && local.x() < r.Right && local.y() >= r.Top &&
                local.y() < r.Bottom) {
                return QAccessible::accessibleInterface(View()->AccessibleId(*c));
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        // The view remembers a focused control even without the keyboard focus, so hasFocus is
        // asked first; otherwise a widget laid over the view may hold the focus, and the base
        // class looks for it.
        SkinControl* focused = View()->hasFocus() ? View()->FocusedControl() : nullptr;
        return focused != nullptr ? QAccessible::accessibleInterface(View()->AccessibleId(*focused))
                                  : QAccessibleWidget::focusChild();
    }

private:
    // The cast holds because the constructor takes nothing but a SkinView.
    SkinView* View() const { return static_cast<SkinView*>(widget()); }
    // The controls told of, in the skin's order.
    std::vector<SkinControl*> Controls() const {
        // Built anew on each call, because a control enters or leaves the list as its name,
        // caption or ability to take the focus changes. An index is therefore good only until the
        // next such change.
        std::vector<SkinControl*> controls;
        if (const Skin* skin = View()->ShownSkin()) {
            for (const auto& c : skin->Controls()) {
                if (IsAccessible(*c)) {
                    controls.push_back(c.get());
                }
            }
        }
        return controls;
    }
};

QAccessibleInterface* SkinFactory(const QString& className, QObject* object) {
    // The text has to match the class name in Qt's meta-object, namespace included, and that match
    // is what makes the cast below valid. For other classes the null result lets Qt go on to its
    // other factories.
    if (className == QLatin1String("vantrel::SkinView") && object != nullptr &&
        object->isWidgetType()) {
        return new SkinViewAccessible(static_cast<SkinView*>(object));
    }
    return nullptr;
}

}  // namespace

bool AccessibleSnapshot::operator==(const AccessibleSnapshot& other) const {
    return Name == other.Name && Description == other.Description &&
           SameState(State, other.State) && Value == other.Value;
}

// Has to run before Qt first asks for a view's interface; otherwise the view gets the plain widget
// one, which knows nothing of the controls. The flag keeps repeated calls from adding the factory
// again.
void InstallSkinAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(SkinFactory);
        installed = true;
    }
}

QAccessible::Role AccessibleRole(const SkinControl& c) {
    // Tested before the kind, so a label of whatever kind reads as plain text.
    if (c.Label) {
        return QAccessible::StaticText;
    }
    switch (c.Kind()) {
        case SkinControlKind::Check:
            // A negative group means the box stands alone and toggles by itself; a member of a
            // group acts as a radio button.
            return c.Group() < 0 ? QAccessible::CheckBox : QAccessible::RadioButton;
        case SkinControlKind::Spin:
            return QAccessible::SpinBox;
        case SkinControlKind::Slider:
            return QAccessible::Slider;
        case SkinControlKind::Gauge:
            return QAccessible::ProgressBar;
        case SkinControlKind::Picture:
            return QAccessible::Graphic;
        default:
            return c.OpensMenu ? QAccessible::ComboBox : QAccessible::Button;
    }
}

QString AccessibleName(const SkinControl& c) {
    if (!c.AccessibleName.isEmpty()) {
        return c.AccessibleName;
    }
    // A spin box's or gauge's caption is its value. The skin file's name of a control is never
    // read out: it is an internal word, in English whatever the language.
    if (c.Kind() != SkinControlKind::Spin && c.Kind() != SkinControlKind::Gauge) {
        return c.Caption;
    }
    return {};
}

bool IsAccessible(const SkinControl& c) {
    // Leaves out controls that have nothing to read and cannot be operated, such as unnamed
    // decoration.
    return !AccessibleName(c).isEmpty() || SkinView::TakesFocus(c);
}

QString AccessibleDescription(const SkinControl& c) {
    // The caption becomes the description only when another name has taken its place, so nothing
    // is read twice. With the name "Volume" and the caption "50%", the description is "50%";
    // without that name a button's caption is already its name.
    if (c.AccessibleName.isEmpty() || c.Caption == c.AccessibleName) {
        return {};
    }
    return c.Caption;
}

AccessibleSnapshot SnapshotOf(const SkinView& view, const SkinControl& c) {
    AccessibleSnapshot s;
    s.Name = AccessibleName(c);
    s.Description = AccessibleDescription(c);
    QAccessible::State& st = s.State;
    const bool focusable = SkinView::TakesFocus(c);
    // A window disabled while it is busy disables every control in it.
    st.disabled = (!c.Enabled && !c.Label) || !view.isEnabled();
    st.focusable = focusable && view.isEnabled();
    st.focused = focusable && view.hasFocus() && view.FocusedControl() == &c;
    st.checkable = c.Kind() == SkinControlKind::Check;
    st.checked = st.checkable && c.Checked;
    st.expandable = c.OpensMenu;
    st.expanded = c.OpensMenu && view.OpenMenuOf(c) != nullptr;
    // A checked box keeps its main area in the down look, so Down says nothing about a press there
    // and check boxes are left out.
    st.pressed = !st.checkable && c.MainArea.Down;
    st.invisible = !OnScreen(view, c);
    st.readOnly = c.Label || c.Kind() == SkinControlKind::Gauge;
    s.Value = ValueOf(c);
    return s;
}

// Allocates a new interface on each call and hands it to the caller. The view's indexOfChild
// matches by pointer, so a control needs one registered interface that is reused, not a fresh one
// for each query.
QAccessibleInterface* ControlInterface(SkinView& view, SkinControl& control) {
    return new SkinControlAccessible(view, control);
}

}  // namespace vantrel
