// How controls react to the pointer: hit tests, area states, captures, window drags, events.

#include <cmath>

#include "skin/Skin.h"

namespace vantrel {

namespace {

bool InRect(const SkinRect& r, int x, int y) {
    return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

double SweepToPoint(const SkinArea& area, int x, int y) {
    return SweepBetween(area.StartAngle, VectorAngle(x - area.Centre.X, y - area.Centre.Y));
}

// The point of the mid-radius circle at an angle, coordinates truncated.
SkinPoint PointOnCircle(const SkinArea& area, double angle) {
    const double radians = angle * M_PI / 180.0;
    return {static_cast<int>(area.Centre.X + area.MidRadius * std::cos(radians)),
            static_cast<int>(area.Centre.Y + area.MidRadius * std::sin(radians))};
}

void CentreOn(SkinRect& r, SkinPoint p) {
    const int w = r.Width(), h = r.Height();
    r = {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
}

}  // namespace

bool Skin::HitTest(const SkinControl& button, const SkinArea& area, int x, int y) const {
    if (!InRect(area.Rect, x, y)) {
        return false;
    }
    if (!area.Round) {
        return true;
    }
    const int d = static_cast<int>(std::hypot(x - area.Centre.X, y - area.Centre.Y));
    if (d > area.OuterRadius || (area.InnerRadius > 0 && d < area.InnerRadius)) {
        return false;
    }
    if (area.Arc && SweepToPoint(area, x, y) > area.Sweep) {
        return button.Kind == SkinControlKind::Slider && InRect(button.ThumbArea.Rect, x, y);
    }
    return true;
}

void Skin::KeepThumbInTrack(SkinControl& button) {
    SkinRect& thumb = button.ThumbArea.Rect;
    const SkinRect& track = button.TrackArea.Rect;
    const int w = thumb.Width(), h = thumb.Height();
    if (thumb.Left < track.Left) {
        thumb.Left = track.Left, thumb.Right = track.Left + w;
    } else if (thumb.Right > track.Right) {
        thumb.Right = track.Right, thumb.Left = track.Right - w;
    }
    if (thumb.Top < track.Top) {
        thumb.Top = track.Top, thumb.Bottom = track.Top + h;
    } else if (thumb.Bottom > track.Bottom) {
        thumb.Bottom = track.Bottom, thumb.Top = track.Bottom - h;
    }
}

bool Skin::UpdateArea(SkinControl& button, SkinAreaId id, int x, int y, bool buttonDown,
                      bool active) {
    SkinArea& area = button.Area(id);
    const bool slider = button.Kind == SkinControlKind::Slider;
    const bool thumbCaptured = slider && button.CapturedArea == SkinAreaId::Thumb;
    if (thumbCaptured && id == SkinAreaId::Thumb && button.Shown && area.Pressed) {
        SkinRect& thumb = area.Rect;
        const SkinArea& main = button.MainArea;
        if (!main.Round) {
            const int shift = x - thumb.Left - thumb.Width() / 2;
            thumb.Left += shift, thumb.Right += shift;
        } else if (main.Arc) {
            const double a = SweepToPoint(main, x, y);
            if (a <= main.Sweep) {
                button.ThumbAngle = a;
                CentreOn(thumb, PointOnCircle(main, main.StartAngle + a));
            }
        }
        KeepThumbInTrack(button);
        const int remembered = button.SliderValue;
        if (ValueFromPoint(button, x, y)) {
            button.SliderValue = remembered;
            area.Clicked = true;
        }
        if (active && buttonDown) {
            button.MainArea.Pressed = true;
            button.MainArea.Clicked = area.Clicked;
            return true;
        }
    }
    if (button.CapturedArea != SkinAreaId::None && id != SkinAreaId::Main &&
        id != button.CapturedArea) {
        return false;
    }
    bool inside = false;
    if (thumbCaptured && button.Shown) {
        if (active && buttonDown) {
            button.MainArea.Pressed = true;
            button.MainArea.Clicked = true;
            return true;
        }
        inside = true;
    }
    inside = active && button.Shown && (inside || HitTest(button, area, x, y));
    bool changed = false;
    if (inside) {
        if (!area.Hover) {
            area.Hover = changed = true;
        }
        // A checked box looks pressed (Down) without being pressed: a press still presses it.
        const bool pressable =
            !area.Down || (button.Kind == SkinControlKind::Check && !area.Pressed);
        if (pressable) {
            if (buttonDown) {
                area.Down = area.Pressed = changed = true;
            }
        } else if (!buttonDown && area.Pressed) {
            area.Pressed = area.Down = false;
            area.Clicked = changed = true;
        }
    } else {
        if (area.Down || area.Hover) {
            area.Down = area.Hover = false;
            changed = true;
        }
        if (!active || !buttonDown) {
            area.Pressed = false;
        }
    }
    if (id != SkinAreaId::Main) {
        if (button.CapturedArea == SkinAreaId::None && area.Pressed) {
            button.CapturedArea = id;
        } else if (button.CapturedArea == id && !area.Pressed) {
            button.CapturedArea = SkinAreaId::None;
        }
    }
    return changed;
}

void Skin::UpdateButton(SkinControl& button, int x, int y, bool buttonDown, bool active) {
    bool changed = UpdateArea(button, SkinAreaId::Main, x, y, buttonDown, active);
    if (button.Kind == SkinControlKind::Spin) {
        for (SkinAreaId id : {SkinAreaId::SpinField, SkinAreaId::SpinUp, SkinAreaId::SpinDown}) {
            changed = UpdateArea(button, id, x, y, buttonDown, active) || changed;
        }
    } else if (button.Kind == SkinControlKind::Slider) {
        const bool thumbChanged = UpdateArea(button, SkinAreaId::Thumb, x, y, buttonDown, active);
        const bool trackChanged =
            thumbChanged ? UpdateArea(button, SkinAreaId::Track, x, y, false, false)
                         : UpdateArea(button, SkinAreaId::Track, x, y, buttonDown, active);
        changed = changed || thumbChanged || trackChanged;
    }
    button.Changed = changed;
}

void Skin::HandleMouse(int x, int y, bool buttonDown, bool active) {
    lastX_ = x;
    lastY_ = y;
    if (!buttonDown || !active) {
        Dragging = systemDrag_ = false;
    }
    if (systemDrag_) {
        return;  // the window system has the pointer until the button is released
    }
    bool keepTimer = false;
    if (Dragging) {
        const QPoint cursor = host_ != nullptr ? host_->CursorPosition() : DragOrigin;
        if (cursor != DragOrigin && host_ != nullptr) {
            host_->MoveWindowBy(cursor - DragOrigin);
            DragOrigin = cursor;
        }
        hoverTimer_.stop();
        return;
    }
    if (Captured != nullptr) {
        UpdateButton(*Captured, x, y, buttonDown, active);
        if (Captured->Changed) {
            Captured->Changed = false;
            DrawButton(*Captured);
        }
        if (!Captured->MainArea.Pressed) {
            Captured = nullptr;
        }
    } else {
        for (auto& b : Buttons) {
            UpdateButton(*b, x, y, buttonDown, active);
            if (b->Changed && !b->MainArea.Hover) {
                b->Changed = false;
                DrawButton(*b);
            }
            const SkinArea& m = b->MainArea;
            if (b->Shown && m.Hover && !m.Clicked && !m.Pressed) {
                keepTimer = true;
            }
            if (Captured == nullptr && m.Pressed) {
                Captured = b.get();
            }
        }
        for (auto& b : Buttons) {
            if (b->Changed) {
                b->Changed = false;
                DrawButton(*b);
            }
        }
        if (buttonDown && active && Captured == nullptr) {
            systemDrag_ = host_ != nullptr && host_->StartSystemMove();
            DragOrigin = host_ != nullptr ? host_->CursorPosition() : QPoint(x, y);
            Dragging = keepTimer = !systemDrag_;
        }
    }
    Present(false);
    const bool release = EventStep(buttonDown, active);
    keepTimer ? hoverTimer_.start() : hoverTimer_.stop();
    if (release) {
        ReleaseMouse();
    }
}

bool Skin::EventStep(bool buttonDown, bool active) {
    bool handlerCalled = false;
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        SkinControl& b = *Buttons[i];
        if (!b.MainArea.Clicked) {
            continue;
        }
        b.MainArea.Clicked = false;
        if (!b.Enabled) {
            continue;
        }
        bool event = false;
        switch (b.Kind) {
            case SkinControlKind::Check:
                if (b.Group < 0) {
                    SetChecked(b.Name, !FindButton(b.Name)->Checked);
                    event = true;
                } else if (!b.Checked) {
                    SetChecked(b.Name, true);
                    event = true;
                }
                break;
            case SkinControlKind::Spin: {
                const bool up = std::exchange(b.SpinAreas[1].Clicked, false);
                const bool down = std::exchange(b.SpinAreas[2].Clicked, false);
                b.SpinAreas[0].Clicked = false;
                const int before = b.SpinValue;
                if (up && b.SpinValue + 1 <= b.SpinMax) {
                    SetSpinValueNoRedraw(b, b.SpinValue + 1, {});
                } else if (!up && down && b.SpinValue - 1 >= b.SpinMin) {
                    SetSpinValueNoRedraw(b, b.SpinValue - 1, {});
                }
                event = b.SpinValue != before;
                break;
            }
            case SkinControlKind::Slider: {
                const bool thumb = std::exchange(b.ThumbArea.Clicked, false);
                const bool track = std::exchange(b.TrackArea.Clicked, false);
                if (thumb) {
                    event = ValueFromPoint(b, lastX_, lastY_);
                    if (!buttonDown || !active) {
                        PlaceThumb(b);
                    }
                } else if (track) {
                    event = ValueFromPoint(b, lastX_, lastY_);
                }
                break;
            }
            case SkinControlKind::Gauge:
                break;
            default:
                event = true;
                break;
        }
        if (event) {
            Redraw(b);
            if (OnButtonEvent) {
                OnButtonEvent(*this, b);
                handlerCalled = handlerCalled || !buttonDown || !active;
            }
        }
    }
    return handlerCalled;
}

void Skin::ReleaseMouse() {
    HandleMouse(0, 0, false, false);
}

void Skin::OnHoverTimer() {
    if (host_ == nullptr || !host_->PointerOverView()) {
        hoverTimer_.stop();
        ReleaseMouse();
        hoverTimer_.stop();
    }
}

}  // namespace vantrel
