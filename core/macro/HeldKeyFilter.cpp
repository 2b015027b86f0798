/*
 * Reduces a keyboard's event stream to real presses and releases. Take compares each event with
 * the keys in down_ and with the one release held in pending_, and returns up to two events: the
 * earlier release, then the new press. The caller has to call Flush when no event follows, or the
 * last release stays held back.
 */
#include "core/macro/HeldKeyFilter.h"

#include <algorithm>

namespace vantrel {

// Still true while the key's release is held back, as the key leaves down_ only in Flush or Clear.
bool HeldKeyFilter::IsDown(int virtualKey, bool extended) const {
    return std::find(down_.begin(), down_.end(), Key{virtualKey, extended}) != down_.end();
}

void HeldKeyFilter::Clear() {
    down_.clear();
    pending_.reset();
}

std::optional<KeyEvent> HeldKeyFilter::Flush() {
    std::optional<KeyEvent> released;
    // Empties pending_ in the same step, so a second call returns nothing.
    released.swap(pending_);
    if (released) {
        std::erase(down_, Key{released->VirtualKey, released->Extended});
    }
    return released;
}

std::vector<KeyEvent> HeldKeyFilter::Take(const KeyEvent& event) {
    std::vector<KeyEvent> passed;
    if (event.AutoRepeat) {
        return passed;
    }
    if (pending_) {
        // Unsigned: a time stamp before the release's is never a repeat.
        const bool repeat = !event.Up && event.VirtualKey == pending_->VirtualKey &&
                            event.Extended == pending_->Extended &&
                            event.TimeMs - pending_->TimeMs <= kRepeatGapMs;
        // The key stays in down_, so its later release still finds its press. With a release at
        // 1000 ms, a press at 1010 is a repeat and one at 1011 is a new press.
        if (repeat) {
            pending_.reset();
            return passed;
        }
        passed.push_back(*Flush());
    }
    // Must be read after the Flush above: that removes the released key, so a new press of the
    // same key counts as one.
    const bool down = IsDown(event.VirtualKey, event.Extended);
    if (event.Up) {
        if (down) {
            // Held back, not passed on: the next event or Flush decides whether it was real.
            pending_ = event;
        }
    } else if (!down) {
        // Reached only for a key not yet listed, so each key is in down_ once and a repeated press
        // without the flag is dropped.
        down_.push_back({event.VirtualKey, event.Extended});
        passed.push_back(event);
    }
    return passed;
}

}  // namespace vantrel
