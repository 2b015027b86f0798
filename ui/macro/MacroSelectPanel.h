#pragma once

// A macro chosen from the library, with how it repeats.

#include "ui/macro/MacroPanel.h"

namespace vantrel {

class MacroSelectPanel : public MacroPanel {
public:
    using MacroPanel::MacroPanel;
    void SetUp() override;
    void BeforeFinish() override;
    // The macro chosen from the window's choice menu.
    void Choose(int index, const QString& name);
    void FillChoiceMenu();
};

}  // namespace vantrel
