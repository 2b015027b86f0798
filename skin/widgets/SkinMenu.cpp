/*
 * Dresses popup menus and opens them under a skin control. DressPopupMenu comes first: it gives
 * the menu the shared measuring style, the dark palette and the click handler. ShowMenuUnder then
 * stores the control's width as a property on the menu, which the style reads back while Qt lays
 * out the items, and blocks until the menu closes.
 */
#include "skin/widgets/SkinMenu.h"

#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "skin/Skin.h"
#include "skin/widgets/SkinView.h"

namespace vantrel {

namespace {

// One style object serves every dressed menu, so sizes that differ by menu travel as dynamic
// properties on the menu itself. A property not yet set reads as 0, which changes nothing in
// MeasureMenuItem.
constexpr const char* kMinWidthProperty = "vantrelMenuItemMinWidth";
constexpr const char* kHeightProperty = "vantrelMenuItemHeight";

// Sizes the first-level items of the menus it is set on; submenus have their own style.
class MenuMeasureStyle : public QProxyStyle {
public:
    MenuMeasureStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type != CT_MenuItem || widget == nullptr) {
            return result;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const bool separator =
            item != nullptr && item->menuItemType == QStyleOptionMenuItem::Separator;
        return MeasureMenuItem(result, separator, widget->property(kMinWidthProperty).toInt(),
                               widget->property(kHeightProperty).toInt());
    }
};

QPalette DarkMenuPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1E, 0x20, 0x24));
    palette.setColor(QPalette::Base, QColor(0x1E, 0x20, 0x24));
    palette.setColor(QPalette::WindowText, QColor(0xE6, 0xE8, 0xEB));
    palette.setColor(QPalette::Text, QColor(0xE6, 0xE8, 0xEB));
    palette.setColor(QPalette::ButtonText, QColor(0xE6, 0xE8, 0xEB));
    palette.setColor(QPalette::Button, QColor(0x2A, 0x2D, 0x33));
    palette.setColor(QPalette::Highlight, QColor(0xE0, 0x3A, 0x3A));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // setColor without a group writes all groups, so the disabled greys must come after the calls
    // above or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x74, 0x7A));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x70, 0x74, 0x7A));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x70, 0x74, 0x7A));
    return palette;
}

void ConnectLeaves(QMenu* menu, const std::function<void(QAction*)>& onClick) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            sub->setPalette(DarkMenuPalette());
            ConnectLeaves(sub, onClick);
        } else if (!action->isSeparator()) {
            // Removes every receiver of triggered, not just ours, so dressing a menu again does
            // not run the handler twice for one click.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, action,
                             [onClick, action] { onClick(action); });
        }
    }
}

}  // namespace

QSize MeasureMenuItem(QSize platform, bool separator, int minWidth, int height) {
    QSize size = platform;
    size.setWidth(std::max(size.width(), minWidth));
    if (!separator && height > 0) {
        size.setHeight(height);
    }
    return size;
}

int MenuItemMinWidth(int controlWidth) {
    // A control 120 wide gives 119 - 18 = 101. One narrower than 19 gives a negative number, which
    // the max in MeasureMenuItem discards.
    return (controlWidth - 1) - kMenuWidthAllowance;
}

bool DressPopupMenu(QMenu* menu, const std::function<void(QAction*)>& onClick) {
    if (menu == nullptr || menu->actions().isEmpty()) {
        return false;
    }
    // QWidget::setStyle takes no ownership, so the style is made once and kept for the life of the
    // process.
    static MenuMeasureStyle* style = new MenuMeasureStyle;  // shared by all dressed menus
    menu->setStyle(style);
    menu->setPalette(DarkMenuPalette());
    menu->setProperty(kHeightProperty, kMenuItemHeight);
    ConnectLeaves(menu, onClick);
    return true;
}

void ShowMenuUnder(QMenu* menu, Skin& skin, SkinView& view, const std::string& control) {
    const SkinControl* button = skin.FindButton(control);
    if (menu == nullptr || button == nullptr) {
        return;
    }
    const SkinRect& r = button->MainArea.Rect;
    menu->setProperty(kMinWidthProperty, MenuItemMinWidth(r.Width()));
    menu->setProperty(kHeightProperty, kMenuItemHeight);
    // The view must know the menu before exec, which returns only after closing; the entry is then
    // cleared.
    view.SetOpenMenu(button, menu);
    menu->exec(view.mapToGlobal(QPoint(r.Left + 1, r.Bottom)));
    view.SetOpenMenu(nullptr, nullptr);
}

}  // namespace vantrel
