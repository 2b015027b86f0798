#pragma once

// What a user does in the window tests: clicks on skin controls and picks from the Button page's
// function menu.

#include <gtest/gtest.h>

#include <string>

#include "skin/Skin.h"
#include "ui/pages/ButtonPage.h"

namespace vantrel::test {

// A press and a release at the middle of the area, through the skin's own pointer handling.
inline void ClickAt(Skin& skin, const SkinArea& area) {
    const int x = (area.Rect.Left + area.Rect.Right) / 2,
              y = (area.Rect.Top + area.Rect.Bottom) / 2;
    skin.HandleMouse(x, y, true, true);
    skin.HandleMouse(x, y, false, true);
}

inline void Click(Skin& skin, const std::string& name) {
    SkinControl* b = skin.FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    ClickAt(skin, b->MainArea);
}

inline QAction* MenuItem(ButtonPage& page, const char* name) {
    QAction* item = page.Menu().findChild<QAction*>(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
}

// Picks a menu item for button b, as a user would after the menu opened.
inline void PickMenuItem(ButtonPage& page, int b, const char* item) {
    ASSERT_TRUE(page.OpenMenu(b)) << "menu for button " << b;
    page.HandleMenuItem(MenuItem(page, item));
}

}  // namespace vantrel::test
