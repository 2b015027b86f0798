#pragma once

// A key combination: the captured key and the modifier boxes, or None.

#include "ui/macro/MacroPanel.h"

namespace vantrel {

class KeyCombinationPanel : public MacroPanel {
public:
    using MacroPanel::MacroPanel;
    void SetUp() override;
    void ShowSlot(SlotView view) override;
    bool HandleClick(SkinControl& control) override;
    bool CapturesKeys() const override { return true; }

private:
    void SetModifiersFromNone();
};

}  // namespace vantrel
