#pragma once

// The CPI and lighting page: six CPI levels (on/off, step, colour, level in use), the CPI
// indicator, steady or breathing light with brightness and speed.

#include <QColor>
#include <functional>
#include <optional>

#include "core/profile/ProfileBank.h"
#include "core/settings/AppSettings.h"
#include "skin/Skin.h"

namespace vantrel {

// Brightness and breathing speed each have four steps.
constexpr int kLightSteps = 4;

class CpiPage {
public:
    // buttonPage: the Button page, whose "BreathLightColor" shows the same colour; may be null.
    CpiPage(Skin& page, Skin* buttonPage, ProfileBank& bank, AppSettings& settings);

    // Runs the colour dialog; nothing when cancelled.
    std::function<std::optional<QColor>(QColor initial)> ChooseColour;
    // Called after the colour dialog closed, so every skin forgets its pressed state.
    std::function<void()> ReleaseSkins;
    // Called after the CPI indicator changed, so the colour captions follow.

    void SetUp();
    // Captions and accessible names in the selected language.
    void ApplyCaptions();
    void ShowCpiSteps();
    void ShowCpiLevels();
    void ShowColours();
    void ShowLighting();
    void HandleControl(SkinControl& button);
    bool EditColour(int index);

private:
    bool IndicatorOn() const { return settings_.DpiIndicator >= 1; }
    void ShowLightLevel();
    // The colour captions name levels or profiles, as the indicator setting says.
    void ShowColourCaptions();
    void ShowBreathSpeed();

    Skin& page_;
    Skin* buttonPage_;
    ProfileBank& bank_;
    AppSettings& settings_;
};

}  // namespace vantrel
