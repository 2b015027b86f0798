#pragma once

// What a skin tells the window or page that owns it.

namespace vantrel {

class Skin;
struct SkinControl;

class SkinOwner {
public:
    virtual ~SkinOwner() = default;
    // A control was clicked, stepped or moved to a new value.
    virtual void HandleControlEvent(Skin& skin, SkinControl& control) = 0;
};

// The owner of surfaces that are only drawn (tools, benchmarks, pixel tests): it hears nothing.
SkinOwner& DrawOnlyOwner();

}  // namespace vantrel
