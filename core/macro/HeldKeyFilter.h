#pragma once

// What the keyboard delivers while a key is held differs by platform: repeated presses, or
// release/press pairs, flagged as auto-repeat or not. The filter passes one press when the key
// goes down and one release when it comes up, and drops a release whose press it never saw (the
// key that started a recording, or one held since before the capture began).

#include <vector>

namespace vantrel {

class HeldKeyFilter {
public:
    // Whether the event is a real change of the key's state; repeats and lone releases are not.
    bool Accept(int virtualKey, bool extended, bool up, bool autoRepeat);
    // Forgets every key: when the capture starts or comes back, releases may have been missed.
    void Clear() { down_.clear(); }
    bool IsDown(int virtualKey, bool extended) const;

private:
    struct Key {
        int VirtualKey;
        bool Extended;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> down_;
};

}  // namespace vantrel
