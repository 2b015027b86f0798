#pragma once

// A key or a mouse button repeated a number of times.

#include "ui/macro/MacroPanel.h"

namespace vantrel {

inline constexpr int kRepeatMax = 20;

class RepeatedKeyPanel : public MacroPanel {
public:
    using MacroPanel::MacroPanel;
    void SetUp() override;
    void ShowSlot(SlotView view) override;
    bool CapturesKeys() const override { return true; }
};

class RepeatedClickPanel : public MacroPanel {
public:
    using MacroPanel::MacroPanel;
    void SetUp() override;
    void ShowSlot(SlotView view) override;
    void ApplyCaptions() override;
    // The button chosen from the window's choice menu: 0 left, 1 right, 2 middle.
    void Choose(int choice);
    void FillChoiceMenu();
};

}  // namespace vantrel
