#pragma once

// The Advanced page: polling rate and the desktop pointer settings of the profile.

#include "core/profile/ProfileBank.h"
#include "skin/Skin.h"
#include "ui/pages/Page.h"

namespace vantrel {

class AdvPage final : public Page {
public:
    AdvPage(Skin& page, ProfileBank& bank) : page_(page), bank_(bank) {}

    void SetUp();
    void ApplyCaptions() override;
    void Refresh() override;
    ControlOutcome HandleControl(SkinControl& button) override;
    void ShowReportRate();
    void ShowPointerSettings();

private:
    Skin& page_;
    ProfileBank& bank_;
};

}  // namespace vantrel
