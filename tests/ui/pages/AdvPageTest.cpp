// The Advanced page in the whole window: what it edits has to reach the mouse on Apply.

#include <gtest/gtest.h>

#include "support/MainWindowFixture.h"
#include "ui/ControlNames.h"
#include "ui/UserActions.h"

namespace vantrel {
namespace {

using test::Click;
using test::ClickAt;

// Drives the Advanced page inside the whole window. Clicks, or a direct write to the bank, change
// the current profile, and the tests read the values back from it. The emulated mouse is checked
// after the Apply click, which carries the profile's rate over to it.
class AdvPageTest : public test::MainWindowFixture {};

TEST_F(AdvPageTest, UnknownRateCodeShowsAsFiveHundredAndIsSentAsStored) {
    Open();
    // The rate is written behind the page's back, so RefreshPages has to follow before the radios
    // show it. Apply must still send 3, not the rate of the checked radio.
    form->Bank().Current().SetReportRate(3);
    form->RefreshPages();
    EXPECT_TRUE(form->PageSkin(kAdvPage)->IsChecked("500Hz"));
    Click(*form->MainSkin(), control::kApply);
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 3);
}

TEST_F(AdvPageTest, AdvancedPageEditsRateAndPointerSettings) {
    Open();
    Skin& adv = *form->PageSkin(kAdvPage);
    EXPECT_TRUE(adv.IsChecked("500Hz"));
    Click(adv, "1000Hz");
    EXPECT_EQ(form->Bank().Current().ReportRate(), 8);
    ClickAt(adv, adv.FindButton("Spin Pointer Speed")->Area(SkinAreaId::SpinUp));
    EXPECT_EQ(form->Bank().Current().PointerSpeed(), 12);
    EXPECT_EQ(adv.FindButton("Slider Pointer Speed")->SliderValue(), 1);
    ClickAt(adv, adv.FindButton("Spin Double Click Speed")->Area(SkinAreaId::SpinDown));
    EXPECT_EQ(form->Bank().Current().DoubleClickTime(), 480);
    Click(adv, "Radio one page");
    EXPECT_EQ(form->Bank().Current().WheelOnePage(), 1);
    Click(adv, "Display Pointer Trails");
    EXPECT_EQ(form->Bank().Current().PointerTrailsOn(), 1);
    Click(*form->MainSkin(), control::kApply);
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 8);
}

}  // namespace
}  // namespace vantrel
