// The CPI and lighting page on its own skin, with the profiles and settings it edits.

#include "ui/pages/CpiPage.h"

#include <gtest/gtest.h>

#include "support/PageFixture.h"
#include "ui/FakeWindows.h"
#include "ui/UserActions.h"

namespace vantrel {
namespace {

using test::Click;
using test::ClickAt;

// Runs the CPI and lighting page on its own skin, with a fake host that supplies the colour
// dialog's answer. SetUp loads the skin first, because the page is built on it, and then has the
// page fill in captions, steps, levels and lighting. The tests click controls and compare the
// profiles or settings with what the skin shows afterwards.
class CpiPageTest : public test::PageFixture {
protected:
    test::FakePageHost host;
    std::unique_ptr<CpiPage> page;

    void SetUp() override {
        PageFixture::SetUp();
        LoadPage(kCpiPage, [this](SkinControl& b) { page->HandleControl(b); });
        ASSERT_FALSE(HasFatalFailure());
        page = std::make_unique<CpiPage>(*skin, bank, settings, host);
        page->SetUp();
        page->ApplyCaptions();
        page->ShowCpiSteps();
        page->ShowCpiLevels();
        page->ShowLighting();
    }
};

TEST_F(CpiPageTest, SteppingACpiSpinMakesThatLevelTheOneInUse) {
    Skin& cpi = *skin;
    EXPECT_EQ(cpi.FindButton("DPI4")->Caption, "4000");
    ClickAt(cpi, cpi.FindButton("DPI4")->Area(SkinAreaId::SpinUp));  // up arrow
    EXPECT_EQ(bank.Current().Cpi(3).Step, 4);
    // Levels count from 0 here, so 3 is the level of DPI4. Stepping its value also has to move the
    // selection to it.
    EXPECT_EQ(bank.Current().SelectedCpiLevel(), 3);
    EXPECT_EQ(cpi.FindButton("DPI4")->Caption, "7200");
    EXPECT_TRUE(cpi.IsChecked("Mode4"));
    EXPECT_TRUE(cpi.IsChecked("DPICheck4"));
    EXPECT_FALSE(cpi.FindButton("DPICheck4")->Enabled) << "the level in use stays on";
}

TEST_F(CpiPageTest, UncheckingALevelDisablesItsSelector) {
    Skin& cpi = *skin;
    Click(cpi, "DPICheck2");
    EXPECT_FALSE(bank.Current().Cpi(1).Enabled);
    EXPECT_FALSE(cpi.FindButton("Mode2")->Enabled);
    EXPECT_FALSE(cpi.FindButton("DPICheck3")->Enabled) << "level 3 is in use";
}

TEST_F(CpiPageTest, LightSliderAndItsRadiosFollowEachOther) {
    Skin& cpi = *skin;
    // The radio click has to store the level and also move the slider, which shows the same value.
    Click(cpi, "LightLv0");
    EXPECT_EQ(bank.Current().LightLevel(), 0);
    EXPECT_EQ(cpi.FindButton("Light")->SliderValue(), 0);
    Click(cpi, "BreathSpeed3");
    EXPECT_EQ(bank.Current().BreathSpeed(), 3);
    EXPECT_EQ(cpi.FindButton("Breath Speed")->SliderValue(), 3);
}

TEST_F(CpiPageTest, CpiIndicatorSwitchesColourCaptionsAndSwatches) {
    Skin& cpi = *skin;
    EXPECT_EQ(cpi.FindButton("DPIColorCaption")->Caption, "PROFILE COLOR");
    EXPECT_EQ(cpi.FindButton("DPIColorMode1")->Caption, "PROFILE1");
    Click(cpi, "BreathLightFunc");
    // The indicator is kept in the settings, not in a profile. Switching it on makes the same
    // captions and swatches stand for CPI levels instead of profiles.
    EXPECT_EQ(settings.DpiIndicator, 1);
    EXPECT_EQ(cpi.FindButton("DPIColorCaption")->Caption, "CPI COLOR");
    EXPECT_EQ(cpi.FindButton("DPIColorMode1")->Caption, "CPI1");
    // Red sits in the lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(cpi.FindButton("DPIColor1")->FillColour(), 0x0000FFu) << "level 1 is red";
}

TEST_F(CpiPageTest, ColourDialogStoresLevelsTruncated) {
    // Chosen close to level borders: with nine steps over 255 the channels come to 8.01, 3.99 and
    // 0.99. Truncating gives 8, 3, 0, where rounding would give 8, 4, 1.
    host.Dialogs.Colour = QColor(227, 113, 28);
    Click(*skin, "DPIColor3");
    EXPECT_EQ(bank.Profiles[2].ProfileColor(), (ColourLevels{8, 3, 0}))
        << "with the indicator off the swatch edits profile 3's colour";
    // With no colour to return, the dialog acts as cancelled, and the colour stored before must
    // stay.
    host.Dialogs.Colour.reset();
    Click(*skin, "DPIColor3");
    EXPECT_EQ(bank.Profiles[2].ProfileColor(), (ColourLevels{8, 3, 0}));
}

}  // namespace
}  // namespace vantrel
