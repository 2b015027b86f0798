#include "skin/SkinView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

namespace {

// A desktop that swaps the mouse buttons does so before Qt sees them: the left button is
// always the primary one here.
constexpr Qt::MouseButton kPrimaryButton = Qt::LeftButton;

}  // namespace

SkinView::SkinView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinView::ShowPicture(const QImage& work) {
    picture_ = work;
    if (size() != work.size()) {
        setFixedSize(work.size());
    }
    update();
}

QPoint SkinView::CursorPosition() const {
    return QCursor::pos();
}

void SkinView::MoveWindowBy(QPoint offset) {
    window()->move(window()->pos() + offset);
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
    painter.drawImage(0, 0, picture_);
}

void SkinView::Forward(const QPointF& position) {
    if (skin_ == nullptr) {
        return;
    }
    // The button state is sampled now, not taken from the event.
    const bool down = QGuiApplication::mouseButtons().testFlag(kPrimaryButton);
    const QPoint p = position.toPoint();
    skin_->HandleMouse(p.x(), p.y(), down, window()->isActiveWindow());
}

void SkinView::mousePressEvent(QMouseEvent* event) {
    Forward(event->position());
}
void SkinView::mouseMoveEvent(QMouseEvent* event) {
    Forward(event->position());
}
void SkinView::mouseReleaseEvent(QMouseEvent* event) {
    Forward(event->position());
}

void SkinView::leaveEvent(QEvent*) {
    // The hover timer notices too; leaving clears the hover look at once.
    if (skin_ != nullptr && !QGuiApplication::mouseButtons().testFlag(kPrimaryButton)) {
        skin_->ReleaseMouse();
    }
}

}  // namespace vantrel
