#pragma once

// One page of the main window: the window hands it the clicks on its skin, asks it for its
// captions and has it show the current profile.

#include "skin/Skin.h"

namespace vantrel {

// What a click on a page led to.
enum class ControlOutcome {
    NotOwned,  // not one of the page's controls
    Handled,
    ColoursChanged,  // the light's colours changed, which more than one page shows
};

class Page {
public:
    virtual ~Page() = default;

    // Captions and accessible names in the selected language.
    virtual void ApplyCaptions() = 0;
    // Shows the current profile.
    virtual void Refresh() = 0;
    // Shows the light's colours; a page without a colour control shows nothing.
    virtual void ShowColours() {}
    virtual ControlOutcome HandleControl(SkinControl& control) = 0;
};

// The welcome page: a picture, no controls.
class HomePage final : public Page {
public:
    void ApplyCaptions() override {}
    void Refresh() override {}
    ControlOutcome HandleControl(SkinControl&) override { return ControlOutcome::NotOwned; }
};

}  // namespace vantrel
