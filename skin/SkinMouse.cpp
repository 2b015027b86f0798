// How a skin follows the pointer: captures, window drags, the hover timer and the events its
// controls' clicks raise.

#include "skin/Skin.h"

namespace vantrel {

void Skin::HandleMouse(int x, int y, bool buttonDown, bool active) {
    const SkinPointer pointer{x, y, buttonDown, active};
    if (!buttonDown || !active) {
        // This comes before the drag checks, so the call that ends a drag goes on to update the
        // controls.
        dragging_ = systemDrag_ = false;
    }
    if (systemDrag_) {
        return;  // the window system has the pointer until the button is released
    }
    if (dragging_) {
        Drag();
        return;
    }
    bool keepTimer = false;
    // While a control is captured the others are not updated, so they cannot react to the pointer.
    // The capture ends once its main area is no longer pressed.
    if (captured_ != nullptr) {
        captured_->UpdateMouse(pointer);
        if (captured_->Changed) {
            captured_->Changed = false;
            DrawButton(*captured_);
        }
        if (!captured_->MainArea.Pressed) {
            captured_ = nullptr;
        }
    } else {
        UpdateControls(pointer, keepTimer);
    }
    Present(false);
    const bool release = EventStep(pointer);
    keepTimer ? hoverTimer_.start() : hoverTimer_.stop();
    // ReleaseMouse enters HandleMouse again, which sets the hover timer itself, so it has to come
    // last.
    if (release) {
        ReleaseMouse();
    }
}

// Moves the window by the cursor's change since the last call: from (100,100) to (110,95) is a
// move of (10,-5). Without a host the cursor equals the origin and nothing moves.
void Skin::Drag() {
    const QPoint cursor = host_ != nullptr ? host_->CursorPosition() : dragOrigin_;
    if (cursor != dragOrigin_ && host_ != nullptr) {
        host_->MoveWindowBy(cursor - dragOrigin_);
        dragOrigin_ = cursor;
    }
    hoverTimer_.stop();
}

void Skin::UpdateControls(const SkinPointer& pointer, bool& keepTimer) {
    // Controls the pointer left are drawn first, so one it entered is drawn over them.
    for (auto& b : controls_) {
        b->UpdateMouse(pointer);
        if (b->Changed && !b->MainArea.Hover) {
            b->Changed = false;
            DrawButton(*b);
        }
        const SkinArea& m = b->MainArea;
        if (b->Shown && m.Hover && !m.Clicked && !m.Pressed) {
            keepTimer = true;
        }
        // The first pressed control in list order takes the capture.
        if (captured_ == nullptr && m.Pressed) {
            captured_ = b.get();
        }
    }
    for (auto& b : controls_) {
        if (b->Changed) {
            b->Changed = false;
            DrawButton(*b);
        }
    }
    // A press that no control took moves the window. The host's system move is tried first; if it
    // does not start, Drag follows the cursor from dragOrigin_.
    if (pointer.ButtonDown && pointer.Active && captured_ == nullptr) {
        systemDrag_ = host_ != nullptr && host_->StartSystemMove();
        dragOrigin_ = host_ != nullptr ? host_->CursorPosition() : QPoint(pointer.X, pointer.Y);
        dragging_ = keepTimer = !systemDrag_;
    }
}

bool Skin::EventStep(const SkinPointer& pointer) {
    const bool released = !pointer.ButtonDown || !pointer.Active;
    bool handlerCalled = false;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        SkinControl& b = *controls_[i];
        if (!b.MainArea.Clicked) {
            continue;
        }
        // Cleared before the Enabled test, so a click on a disabled control is dropped and does
        // not fire later.
        b.MainArea.Clicked = false;
        if (!b.Enabled) {
            continue;
        }
        // The control's kind decides whether the click counts as an event; if not, there is no
        // redraw and the owner is not told.
        const bool event =
            std::visit([&](auto& kind) { return kind.TakeClick(b, *this, pointer); }, b.State);
        if (event) {
            Redraw(b);
            owner_.HandleControlEvent(*this, b);
            handlerCalled = handlerCalled || released;
        }
    }
    return handlerCalled;
}

void Skin::ReportEvent(SkinControl& control) {
    owner_.HandleControlEvent(*this, control);
}

void Skin::ReleaseMouse() {
    HandleMouse(0, 0, false, false);
}

void Skin::HandleHoverTimer() {
    if (host_ == nullptr || !host_->PointerOverView()) {
        hoverTimer_.stop();
        ReleaseMouse();
        // HandleMouse may have started the timer again during the release, so it is stopped a
        // second time.
        hoverTimer_.stop();
    }
}

}  // namespace vantrel
