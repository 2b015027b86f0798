#pragma once

// The 48 built-in button functions the user picks from, with the popup-menu item that stands
// for each row and the row's English name.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/buttons/ButtonFunction.h"
#include "core/i18n/UiString.h"

namespace vantrel {

constexpr std::size_t kCatalogueRowCount = 48;

struct CatalogueRow {
    ButtonFunction Function;
    std::string_view MenuItem;        // name of the Button page's popup-menu item
    std::string_view SecondMenuItem;  // the macro row has two items; empty elsewhere
    std::string_view EnglishName;     // text of Function.LabelString() in English
};

// Rows the program refers to by number.
namespace row {
constexpr int kMacro = 0;
constexpr int kRepeatedKey = 1;
constexpr int kRepeatedClick = 2;
constexpr int kComboKey = 3;
constexpr int kClick = 4;
constexpr int kRightClick = 5;
constexpr int kMiddleButton = 6;
constexpr int kBackward = 7;
constexpr int kForward = 8;
constexpr int kDoubleClick = 9;
constexpr int kCpiCycle = 45;
constexpr int kDisable = 47;
// Rows below this one open the function editor instead of being copied as they are.
constexpr int kFirstPlainRow = 4;
}  // namespace row

// The label string of the left click; one button must always keep it.
constexpr uint8_t kClickLabelString = static_cast<uint8_t>(UiString::Click);

const std::array<CatalogueRow, kCatalogueRowCount>& ButtonFunctionTable();

// The row whose LabelString matches; label strings are unique across the catalogue.
std::optional<int> FindCatalogueRowByLabel(uint8_t labelString);
std::optional<int> FindCatalogueRowByMenuItem(std::string_view menuItem);

bool IsClickFunction(const ButtonFunction& function);

}  // namespace vantrel
