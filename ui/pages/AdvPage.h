#pragma once

// The Advanced page: polling rate and the desktop pointer settings of the profile.

#include "core/profile/ProfileBank.h"
#include "skin/Skin.h"

namespace vantrel {

class AdvPage {
public:
    AdvPage(Skin& page, ProfileBank& bank) : page_(page), bank_(bank) {}

    void SetUp();
    // Captions and accessible names in the selected language.
    void ApplyCaptions();
    void ShowReportRate();
    void ShowPointerSettings();
    void HandleControl(SkinControl& button);

private:
    Skin& page_;
    ProfileBank& bank_;
};

}  // namespace vantrel
