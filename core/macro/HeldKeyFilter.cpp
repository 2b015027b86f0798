#include "core/macro/HeldKeyFilter.h"

#include <algorithm>

namespace vantrel {

bool HeldKeyFilter::IsDown(int virtualKey, bool extended) const {
    return std::find(down_.begin(), down_.end(), Key{virtualKey, extended}) != down_.end();
}

bool HeldKeyFilter::Accept(int virtualKey, bool extended, bool up, bool autoRepeat) {
    const Key key{virtualKey, extended};
    const bool down = IsDown(virtualKey, extended);
    // A repeat's release is not the key coming up: its press follows at once.
    if (autoRepeat) {
        return false;
    }
    if (up) {
        std::erase(down_, key);
        return down;
    }
    if (down) {
        return false;
    }
    down_.push_back(key);
    return true;
}

}  // namespace vantrel
