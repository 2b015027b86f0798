#pragma once

// What the keyboard delivers while a key is held differs by platform and by timing: repeated
// presses, or release/press pairs, flagged as auto-repeat or not (X11 flags a pair only when its
// press has already arrived). The filter passes one press when the key goes down and one release
// when it comes up, and drops a release whose press it never saw (the key that started a
// recording, or one held since before the capture began).
//
// A release is held back until the next event or Flush: a press of the same key that follows it
// at once (a repeat's pair shares its time stamp) shows it was no release at all.

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

struct KeyEvent {
    int VirtualKey = 0;
    bool Extended = false;
    bool Up = false;
    bool AutoRepeat = false;  // as the platform flags it
    uint64_t TimeMs = 0;      // the platform's time stamp
};

class HeldKeyFilter {
public:
    // A press this soon after the same key's release is that key's repeat. No hand is this fast.
    static constexpr uint64_t kRepeatGapMs = 10;

    // The events that are real changes of a key's state, in order; repeats and lone releases
    // are dropped, and a release waits for the next event.
    std::vector<KeyEvent> Take(const KeyEvent& event);
    // The release held back, when nothing has followed it: the key did come up.
    std::optional<KeyEvent> Flush();
    bool HasPending() const { return pending_.has_value(); }
    // Forgets every key and the release held back: when the capture starts or comes back,
    // releases may have been missed, and keys still down get their releases elsewhere.
    void Clear();
    bool IsDown(int virtualKey, bool extended) const;

private:
    struct Key {
        int VirtualKey;
        bool Extended;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> down_;
    std::optional<KeyEvent> pending_;
};

}  // namespace vantrel
