#pragma once

// The widget that shows a skin's composed picture and feeds it the pointer: every press, move and
// release goes to the skin with the primary button's real state and whether the window is active.

#include <QWidget>

#include "skin/TSkin.h"

namespace vantrel {

class SkinView : public QWidget, public SkinHost {
    Q_OBJECT

public:
    explicit SkinView(QWidget* parent = nullptr);

    // The skin this view shows; the view does not own it.
    void SetSkin(TSkin* skin) { skin_ = skin; }
    TSkin* Skin() const { return skin_; }
    const QImage& Picture() const { return picture_; }

    void ShowPicture(const QImage& work) override;
    QPoint CursorPosition() const override;
    void MoveWindowBy(QPoint offset) override;
    bool PointerOverView() const override;
    void SetWindowMask(const QRegion& region) override;
    void ClearWindowMask() override;
    void RaiseView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Forward(const QPointF& position);

    TSkin* skin_ = nullptr;
    QImage picture_;
};

}  // namespace vantrel
