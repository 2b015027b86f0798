#include "skin/widgets/SkinView.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace vantrel {

namespace {

// A desktop that swaps the mouse buttons does so before Qt sees them: the left button is
// always the primary one here.
constexpr Qt::MouseButton kPrimaryButton = Qt::LeftButton;

// The focus mark: a dark line with a light dotted one on it, readable on any skin.
constexpr int kFocusMarkInset = 1;
const QColor kFocusMarkDark(0x10, 0x10, 0x10);
const QColor kFocusMarkLight(0xFF, 0xFF, 0xFF);

QPoint Middle(const SkinRect& r) {
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

}  // namespace

SkinView::SkinView(QWidget* parent) : QWidget(parent) {
    InstallSkinAccessibility();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the controls; a click does not leave a focus mark behind.
    setFocusPolicy(Qt::TabFocus);
}

SkinView::~SkinView() {
    ForgetAccessibleControls();
}

void SkinView::SetSkin(Skin* skin) {
    if (skin == skin_) {
        return;
    }
    ForgetAccessibleControls();
    skin_ = skin;
    focused_ = nullptr;
    menuOwner_ = nullptr;
    openMenu_ = nullptr;
}

void SkinView::SetOpenMenu(const SkinControl* control, QMenu* menu) {
    menuOwner_ = control;
    openMenu_ = menu;
}

QMenu* SkinView::OpenMenuOf(const SkinControl& control) const {
    return menuOwner_ == &control ? openMenu_.data() : nullptr;
}

void SkinView::ShowPicture(const QImage& work) {
    shown_ = &work;
    kept_ = QImage();
    if (size() != work.size()) {
        setFixedSize(work.size());
    }
    update();
    NotifyAccessibleChanges();
}

void SkinView::KeepPicture(QImage last) {
    kept_ = std::move(last);
    shown_ = nullptr;
    update();
}

bool SkinView::TakesFocus(const SkinControl& control) {
    switch (control.Kind()) {
        case SkinControlKind::Gauge:
        case SkinControlKind::Picture:
            return false;
        default:
            return control.Shown && control.Enabled && !control.Label &&
                   !control.MainArea.Rect.Empty();
    }
}

SkinControl* SkinView::FocusedControl() const {
    if (skin_ == nullptr || focused_ == nullptr) {
        return nullptr;
    }
    for (const auto& b : skin_->Controls()) {
        if (b.get() == focused_ && TakesFocus(*b)) {
            return b.get();
        }
    }
    return nullptr;
}

void SkinView::SetFocusedControl(SkinControl* control) {
    focused_ = control;
    update();
    if (control != nullptr && hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(QAccessible::accessibleInterface(AccessibleId(*control)),
                               QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void SkinView::MoveFocus(bool forward) {
    if (skin_ == nullptr) {
        focusNextPrevChild(forward);
        return;
    }
    const auto& buttons = skin_->Controls();
    const int count = static_cast<int>(buttons.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (buttons[i].get() == FocusedControl()) {
            at = i;
        }
    }
    const int step = forward ? 1 : -1;
    for (int i = at < 0 ? (forward ? 0 : count - 1) : at + step; i >= 0 && i < count; i += step) {
        if (TakesFocus(*buttons[i])) {
            SetFocusedControl(buttons[i].get());
            return;
        }
    }
    // Past the last control: the next widget of the window, which may be this view again.
    focused_ = nullptr;
    focusNextPrevChild(forward);
    if (hasFocus() && FocusedControl() == nullptr) {
        for (int i = forward ? 0 : count - 1; i >= 0 && i < count; i += step) {
            if (TakesFocus(*buttons[i])) {
                SetFocusedControl(buttons[i].get());
                return;
            }
        }
    }
}

void SkinView::ClickAt(QPoint point) {
    if (skin_ == nullptr) {
        return;
    }
    // Both halves see the window as active: the key came to it.
    skin_->HandleMouse(point.x(), point.y(), true, true);
    if (skin_ != nullptr) {
        skin_->HandleMouse(point.x(), point.y(), false, true);
    }
}

SkinControl* SkinView::FocusableAt(QPoint point) const {
    if (skin_ == nullptr) {
        return nullptr;
    }
    for (const auto& b : skin_->Controls()) {
        if (TakesFocus(*b) && skin_->Hits(*b, point.x(), point.y())) {
            return b.get();
        }
    }
    return nullptr;
}

void SkinView::PressControl(SkinControl& control) {
    if (!TakesFocus(control)) {
        return;
    }
    if (control.Kind() == SkinControlKind::Slider) {
        return;  // a slider has no press of its own; the arrows move it
    }
    // A spin box is pressed in its number field; a control without one in its main area.
    ClickAt(Middle(control.Area(SkinAreaId::SpinField).Rect));
}

void SkinView::StepControl(SkinControl& control, int delta) {
    if (skin_ == nullptr || !TakesFocus(control) || delta == 0) {
        return;
    }
    if (control.Kind() == SkinControlKind::Spin) {
        ClickAt(Middle(control.Area(delta > 0 ? SkinAreaId::SpinUp : SkinAreaId::SpinDown).Rect));
    } else if (const SliderControl* slider = control.As<SliderControl>()) {
        const int value = std::clamp(slider->Value + delta, slider->Min, slider->Max);
        if (value == slider->Value) {
            return;
        }
        skin_->SetSliderValue(control.Name, value);
        skin_->ReportEvent(control);
    }
}

bool SkinView::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool noCommand = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (noCommand && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            showFocusMark_ = true;
            MoveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::event(event);
}

void SkinView::keyPressEvent(QKeyEvent* event) {
    SkinControl* control = FocusedControl();
    if (control == nullptr) {
        event->ignore();
        return;
    }
    showFocusMark_ = true;
    update();
    const bool valued =
        control->Kind() == SkinControlKind::Slider || control->Kind() == SkinControlKind::Spin;
    const SliderControl* slider = control->As<SliderControl>();
    const int direction = slider != nullptr && slider->Reversed ? -1 : 1;
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PressControl(*control);
            return;
        case Qt::Key_Right:
        case Qt::Key_Up:
            valued ? StepControl(*control, direction) : MoveFocus(true);
            return;
        case Qt::Key_Left:
        case Qt::Key_Down:
            valued ? StepControl(*control, -direction) : MoveFocus(false);
            return;
        default:
            event->ignore();  // Esc and the rest belong to the window
    }
}

void SkinView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const bool backwards = event->reason() == Qt::BacktabFocusReason;
    if (backwards || event->reason() == Qt::TabFocusReason) {
        showFocusMark_ = true;
    }
    // A view left by Tab forgot its control; one left otherwise (or given a control before it
    // was shown, as a message box's OK) keeps it.
    if (SkinControl* kept = FocusedControl()) {
        SetFocusedControl(kept);
    } else {
        MoveFocus(!backwards);
    }
}

void SkinView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

QPoint SkinView::CursorPosition() const {
    return QCursor::pos();
}

void SkinView::MoveWindowBy(QPoint offset) {
    window()->move(window()->pos() + offset);
}

bool SkinView::StartSystemMove() {
    // Wayland compositors ignore a window that moves itself; on X11 the skin's own drag follows
    // the pointer exactly, whatever the window manager offers.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return false;
    }
    QWindow* handle = window()->windowHandle();
    return handle != nullptr && handle->startSystemMove();
}

bool SkinView::PointerOverView() const {
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void SkinView::SetWindowMask(const QRegion& region) {
    window()->setMask(region.translated(mapTo(window(), QPoint(0, 0))));
}

void SkinView::ClearWindowMask() {
    window()->clearMask();
}

void SkinView::RaiseView() {
    raise();
}

void SkinView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
    const SkinControl* focused = hasFocus() && showFocusMark_ ? FocusedControl() : nullptr;
    if (focused == nullptr) {
        return;
    }
    const SkinRect& r = focused->MainArea.Rect;
    const QRect mark =
        QRect(r.Left, r.Top, r.Width(), r.Height())
            .adjusted(kFocusMarkInset, kFocusMarkInset, -kFocusMarkInset - 1, -kFocusMarkInset - 1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusMarkDark, 1, Qt::SolidLine));
    painter.drawRect(mark);
    painter.setPen(QPen(kFocusMarkLight, 1, Qt::DotLine));
    painter.drawRect(mark);
}

QAccessible::Id SkinView::AccessibleId(SkinControl& control) {
    for (const AccessibleControl& known : accessible_) {
        if (known.Control == &control) {
            return known.Id;
        }
    }
    QAccessibleInterface* made = ControlInterface(*this, control);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
    accessible_.push_back({&control, id, SnapshotOf(*this, control)});
    return id;
}

void SkinView::ForgetAccessibleControls() {
    for (const AccessibleControl& known : accessible_) {
        QAccessible::deleteAccessibleInterface(known.Id);
    }
    accessible_.clear();
}

void SkinView::NotifyAccessibleChanges() {
    // Only what a client has already seen can have changed for it.
    if (accessible_.empty() || !QAccessible::isActive() || skin_ == nullptr) {
        return;
    }
    for (AccessibleControl& known : accessible_) {
        QAccessibleInterface* iface = QAccessible::accessibleInterface(known.Id);
        if (iface == nullptr || !iface->isValid()) {
            continue;
        }
        const AccessibleSnapshot now = SnapshotOf(*this, *const_cast<SkinControl*>(known.Control));
        if (now == known.Last) {
            continue;
        }
        if (now.Name != known.Last.Name) {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (now.Description != known.Last.Description) {
            QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (!(now.State == known.Last.State)) {
            QAccessible::State changed;
            changed.disabled = now.State.disabled != known.Last.State.disabled;
            changed.checked = now.State.checked != known.Last.State.checked;
            changed.pressed = now.State.pressed != known.Last.State.pressed;
            changed.invisible = now.State.invisible != known.Last.State.invisible;
            QAccessibleStateChangeEvent event(iface, changed);
            QAccessible::updateAccessibility(&event);
        }
        if (now.Value != known.Last.Value && iface->valueInterface() != nullptr) {
            QAccessibleValueChangeEvent event(iface, now.Value);
            QAccessible::updateAccessibility(&event);
        }
        known.Last = now;
    }
}

void SkinView::Forward(const QPointF& position, bool button) {
    if (skin_ == nullptr) {
        return;
    }
    // The button state is sampled now, not taken from the event.
    const bool down = QGuiApplication::mouseButtons().testFlag(kPrimaryButton);
    // Qt hands a press only to a window that no modal window blocks, and a press activates its
    // window, as on Windows; the window system's word of that can reach Qt late (after a modal
    // dialog closed, say), and the press must not be lost meanwhile.
    const bool active = window()->isActiveWindow() || button;
    if (button && !window()->isActiveWindow()) {
        window()->activateWindow();
    }
    const QPoint p = position.toPoint();
    skin_->HandleMouse(p.x(), p.y(), down, active);
}

void SkinView::mousePressEvent(QMouseEvent* event) {
    // The keyboard carries on from the control clicked, so the arrows then move what the
    // pointer just touched.
    if (SkinControl* clicked = FocusableAt(event->position().toPoint())) {
        SetFocusedControl(clicked);
        // A text field beside the skin keeps the keys (a modifier ticked while the key field
        // waits for its key), unless the control clicked is one the arrows move.
        const bool arrows =
            clicked->Kind() == SkinControlKind::Spin || clicked->Kind() == SkinControlKind::Slider;
        const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        if (!hasFocus() && (arrows || !typing)) {
            setFocus(Qt::MouseFocusReason);
        }
    }
    Forward(event->position(), true);
}
void SkinView::mouseMoveEvent(QMouseEvent* event) {
    Forward(event->position(), false);
}
void SkinView::mouseReleaseEvent(QMouseEvent* event) {
    Forward(event->position(), true);
}

void SkinView::leaveEvent(QEvent*) {
    // The hover timer notices too; leaving clears the hover look at once.
    if (skin_ != nullptr && !QGuiApplication::mouseButtons().testFlag(kPrimaryButton)) {
        skin_->ReleaseMouse();
    }
}

}  // namespace vantrel
