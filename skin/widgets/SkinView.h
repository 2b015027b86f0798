#pragma once

// The widget that shows a skin's composed picture and feeds it the pointer: every press, move and
// release goes to the skin with the primary button's real state and whether the window is active.

#include <QAccessible>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "skin/Skin.h"
#include "skin/widgets/SkinAccessible.h"

namespace vantrel {

class SkinView : public QWidget, public SkinHost {
    Q_OBJECT

public:
    explicit SkinView(QWidget* parent = nullptr);
    ~SkinView() override;

    // The skin this view shows; the view does not own it.
    void SetSkin(Skin* skin);
    Skin* ShownSkin() const { return skin_; }
    const QImage& Picture() const { return shown_ != nullptr ? *shown_ : kept_; }

    void ShowPicture(const QImage& work) override;
    void KeepPicture(QImage last) override;
    QPoint CursorPosition() const override;
    void MoveWindowBy(QPoint offset) override;
    bool StartSystemMove() override;
    bool PointerOverView() const override;
    void SetWindowMask(const QRegion& region) override;
    void ClearWindowMask() override;
    void RaiseView() override;

    // Keyboard use: Tab and Shift+Tab move a focus mark among the controls that take the focus,
    // Space or Enter presses the marked one, arrows step sliders and spins.
    static bool TakesFocus(const SkinControl& control);
    SkinControl* FocusedControl() const;
    void SetFocusedControl(SkinControl* control);
    // A click at the control's middle, through the skin's own pointer handling.
    void PressControl(SkinControl& control);
    // One step of a slider or spin box, as its arrow or a drag would make it.
    void StepControl(SkinControl& control, int delta);

    // The popup menu a control has open, read out as the control's child as a drop-down's list.
    void SetOpenMenu(const SkinControl* control, QMenu* menu);
    QMenu* OpenMenuOf(const SkinControl& control) const;

    // The registered accessible interface of a control (made on first use).
    QAccessible::Id AccessibleId(SkinControl& control);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // button: a press or release, as opposed to a move.
    void Forward(const QPointF& position, bool button);
    void MoveFocus(bool forward);
    // The control under a point of the view that takes the focus, if any.
    SkinControl* FocusableAt(QPoint point) const;
    void ClickAt(QPoint point);
    void NotifyAccessibleChanges();
    void ForgetAccessibleControls();

    struct AccessibleControl {
        const SkinControl* Control;
        QAccessible::Id Id;
        AccessibleSnapshot Last;
    };

    Skin* skin_ = nullptr;
    // The skin's own composed picture, drawn from without a copy; kept_ once the skin is gone.
    const QImage* shown_ = nullptr;
    QImage kept_;
    const SkinControl* focused_ = nullptr;
    // The mark shows once the keyboard is used, not for a window that was only clicked.
    bool showFocusMark_ = false;
    const SkinControl* menuOwner_ = nullptr;
    QPointer<QMenu> openMenu_;
    std::vector<AccessibleControl> accessible_;
};

}  // namespace vantrel
