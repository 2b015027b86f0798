/*
 * Sets up and drives the controls of the main window's frame skin. SetUp gives tabs, battery
 * gauge, language field and version their behaviour and style but no text; ApplyCaptions then
 * fills in text and accessible names, so it alone needs to run again when the language changes.
 * The table kPages ties a page number to its tab, caption and skin file, and ShowPageTab and
 * PageOfTab translate between number and tab through it. Skin and settings are held by reference
 * and must outlive the object.
 */
#include "ui/WindowFrame.h"

#include <QDesktopServices>
#include <QUrl>

#include "device/BatteryMonitor.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"
#include "vantrel/Version.h"

#include "ui/ControlNames.h"

namespace vantrel {

// Entries stand in PageIndex order, because the position in this table is the page number: the tab
// at index 2 opens kAdvPage. Reordering one without the other would pair tabs with the wrong
// pages.
const std::array<PageTab, kPageCount> kPages = {{
    {"skin_home_control.ini", control::kHomeTab, UiString::TabHome},
    {"skin_button_control.ini", control::kButtonTab, UiString::TabButtons},
    {"skin_adv_control.ini", control::kAdvancedTab, UiString::TabAdvanced},
    {"skin_dpi_control.ini", control::kCpiTab, UiString::TabCpiLight},
}};

namespace {
constexpr int kTabSize = 10, kVersionSize = 6;
constexpr int kTabGroup = 1;
}  // namespace

void WindowFrame::SetUp() {
    SetUpCommonControls(frame_);
    std::vector<std::string> tabs;
    for (const PageTab& tab : kPages) {
        tabs.push_back(tab.Control);
        // The caption stays empty here, since ApplyCaptions sets it in the selected language.
        frame_.SetCaptionStyle(tab.Control, {},
                               {.Align = CaptionAlign::Centre,
                                .FontSize = kTabSize,
                                .TextColour = kSkinWhite,
                                .LeadingIcon = true});
    }
    // One group for the four tabs, so that checking one can release the others.
    frame_.SetCheckGroupList(tabs, kTabGroup);
    // The gauge starts without a reading; ShowBattery later supplies both the threshold and the
    // value.
    frame_.MakeGauge(control::kBattery, settings_.BatteryLowMark, settings_.BatteryFullMark,
                     kNoBatteryReading, 0, GaugeText::Shown, RangeDirection::Normal);
    frame_.MakePicture(control::kBatteryImage);
    frame_.SetCaptionStyle(
        control::kLanguage, {},
        {.Align = CaptionAlign::Left, .FontSize = kCaptionFontSize, .TextColour = kSkinWhite});
    frame_.MarkOpensMenu(control::kLanguage);
    frame_.SetCaptionStyle(control::kVersion, {},
                           {.Align = CaptionAlign::Left,
                            .FontSize = kVersionSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true});
}

void WindowFrame::ApplyCaptions() {
    ApplyCommonCaptions(frame_);
    frame_.SetCaption(control::kLanguage, Ui(UiString::LanguageName));
    for (const PageTab& tab : kPages) {
        frame_.SetCaption(tab.Control, Ui(tab.Caption));
    }
    frame_.SetCaption(control::kVersion, Ui(UiString::VersionPrefix) + kVersion);
    const std::pair<const char*, AccessibleText> names[] = {
        {control::kMinimise, AccessibleText::Minimise},
        {control::kExit, AccessibleText::Close},
        {control::kWebSite, AccessibleText::Website},
        {control::kHelp, AccessibleText::Help},
        {control::kLanguage, AccessibleText::Language},
        {control::kBattery, AccessibleText::Battery},
        {control::kBatteryImage, AccessibleText::BatteryState}};
    for (const auto& [name, text] : names) {
        frame_.SetAccessibleName(name, AccessibleCaption(text));
    }
    // One redraw after all the texts are set, not one for each caption.
    frame_.RedrawAll();
}

void WindowFrame::ShowPageTab(int page) {
    // at() throws std::out_of_range for a number outside the table; kNoPage (-1) turns into a huge
    // index and throws too, so callers must filter it out first.
    frame_.SetChecked(kPages.at(page).Control, true);
}

void WindowFrame::ShowBattery(int reading, int pictureIndex, int lowLevel,
                              const std::filesystem::path& skinDir) {
    frame_.SetGaugeThreshold(control::kBattery, BatteryGaugeThreshold(lowLevel));
    frame_.SetGaugeValue(control::kBattery, reading);
    frame_.LoadPicture(control::kBatteryImage, skinDir, BatteryPictureFile(pictureIndex));
}

bool WindowFrame::OpenLink(const std::string& control) const {
    if (control != control::kWebSite && control != control::kHelp) {
        return false;
    }
    const std::string& target = control == control::kWebSite ? settings_.Www : settings_.Help;
    // With an empty setting nothing opens, yet the result is still true: the click belonged to a
    // link control and needs no other handling.
    if (!target.empty()) {
        QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)));
    }
    return true;
}

int WindowFrame::PageOfTab(const std::string& control) {
    for (int page = 0; page < kPageCount; ++page) {
        if (control == kPages[page].Control) {
            return page;
        }
    }
    return kNoPage;
}

}  // namespace vantrel
