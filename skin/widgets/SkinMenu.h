#pragma once

// Popup menus that open under the skin control that was clicked: first-level items at least as
// wide as the control (less 19 pixels) and 19 pixels high, submenus at their platform sizes, in a
// dark look that matches the skins.

#include <QMenu>
#include <QSize>
#include <functional>
#include <string>

namespace vantrel {

class Skin;
class SkinView;

constexpr int kMenuItemHeight = 19;
constexpr int kMenuWidthAllowance = 18;  // plus the one pixel the menu is moved right

// Gives every leaf action, at any depth, the click handler; styles the menu. False when the
// menu has no items (it is then left alone).
bool DressPopupMenu(QMenu* menu, const std::function<void(QAction*)>& onClick);

// Size of a first-level item: at least minWidth wide; kMenuItemHeight high unless a separator.
QSize MeasureMenuItem(QSize platform, bool separator, int minWidth, int height);

// The first-level item width a control of this width asks for.
int MenuItemMinWidth(int controlWidth);

// Opens the menu below the control and returns when it closes.
void ShowMenuUnder(QMenu* menu, Skin& skin, SkinView& view, const std::string& control);

}  // namespace vantrel
