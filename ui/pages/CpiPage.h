#pragma once

// The CPI and lighting page: six CPI levels (on/off, step, colour, level in use), the CPI
// indicator, steady or breathing light with brightness and speed.

#include "core/profile/ProfileBank.h"
#include "core/settings/AppSettings.h"
#include "skin/Skin.h"
#include "ui/pages/Page.h"
#include "ui/pages/PageHost.h"

namespace vantrel {

// Brightness and breathing speed each have four steps.
constexpr int kLightSteps = 4;

class CpiPage final : public Page {
public:
    CpiPage(Skin& page, ProfileBank& bank, AppSettings& settings, PageHost& host);

    void SetUp();
    void ApplyCaptions() override;
    void Refresh() override;
    void ShowColours() override;
    ControlOutcome HandleControl(SkinControl& button) override;
    void ShowCpiSteps();
    void ShowCpiLevels();
    void ShowLighting();

private:
    bool IndicatorOn() const { return settings_.DpiIndicator >= 1; }
    void ShowLightLevel();
    // The colour captions name levels or profiles, as the indicator setting says.
    void ShowColourCaptions();
    void ShowBreathSpeed();
    ControlOutcome HandleNumbered(SkinControl& button);
    ControlOutcome EditSwatch(int index);

    Skin& page_;
    ProfileBank& bank_;
    AppSettings& settings_;
    PageHost& host_;
};

}  // namespace vantrel
