/*
 * Provides one shared owner that ignores control events, created on first use.
 */
#include "skin/SkinOwner.h"

namespace vantrel {

namespace {

class Unheard final : public SkinOwner {
public:
    void HandleControlEvent(Skin&, SkinControl&) override {}
};

}  // namespace

SkinOwner& DrawOnlyOwner() {
    static Unheard owner;
    return owner;
}

}  // namespace vantrel
