#pragma once

// The main window's frame around the pages: the page tabs, the battery gauge and picture, the
// language field and the version.

#include <array>
#include <filesystem>
#include <string>

#include "core/i18n/UiString.h"
#include "core/settings/AppSettings.h"
#include "skin/Skin.h"

namespace vantrel {

enum PageIndex { kHomePage = 0, kButtonPage = 1, kAdvPage = 2, kCpiPage = 3, kPageCount = 4 };
inline constexpr int kNoPage = -1;

struct PageTab {
    const char* SkinFile;
    const char* Control;  // the page's tab on the frame
    UiString Caption;
};
extern const std::array<PageTab, kPageCount> kPages;

class WindowFrame {
public:
    WindowFrame(Skin& frame, const AppSettings& settings) : frame_(frame), settings_(settings) {}

    void SetUp();
    void ApplyCaptions();
    void ShowPageTab(int page);
    // reading: the averaged battery value, -1 while unknown.
    void ShowBattery(int reading, int pictureIndex, int lowLevel,
                     const std::filesystem::path& skinDir);
    // Opens the web site or help named in the settings for WWW and Help; false for any other
    // control.
    bool OpenLink(const std::string& control) const;
    // The page a tab opens; kNoPage for any other control.
    static int PageOfTab(const std::string& control);

private:
    Skin& frame_;
    const AppSettings& settings_;
};

}  // namespace vantrel
