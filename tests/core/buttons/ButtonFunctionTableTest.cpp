/*
 * Checks the built-in catalogue of button functions and the byte record behind each entry. Rows
 * either play a list of key events, produce one key code or carry neither, and two parameterised
 * suites compare chosen rows with written-out values for the first two kinds. Further tests walk
 * the whole table for rules that hold in every row, look rows up by menu item and label, and set
 * events on an empty ButtonFunction to pin down its mask layout.
 */
#include "core/buttons/ButtonFunctionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vantrel {
namespace {

// Hands out a reference into the table, so the table has to outlive the call. A row number out of
// range throws from at().
const ButtonFunction& RowFunction(int row) {
    return ButtonFunctionTable().at(row).Function;
}

// Events lists each key with true for press and false for release. Bit i of Mask is set when event
// i is a press: press, release, press, release gives bits 0 and 2, so 0x05.
struct EventRow {
    int Row;
    uint8_t Label;
    std::vector<std::pair<KeyIndex, bool>> Events;
    uint64_t Mask;
};

class CatalogueEvents : public ::testing::TestWithParam<EventRow> {};

TEST_P(CatalogueEvents, PlaysItsKeysInOrderWithTheRightMask) {
    const EventRow& expected = GetParam();
    const ButtonFunction& f = RowFunction(expected.Row);
    EXPECT_EQ(f.LabelString(), expected.Label);
    EXPECT_EQ(f.SingleKey(), 0);
    // Fatal, because the loop reads as many events as the expected list has.
    ASSERT_EQ(f.EventCount(), expected.Events.size());
    for (std::size_t i = 0; i < expected.Events.size(); ++i) {
        EXPECT_EQ(f.EventKey(static_cast<int>(i)), expected.Events[i].first) << "event " << i;
        EXPECT_EQ(f.IsPress(static_cast<int>(i)), expected.Events[i].second) << "event " << i;
    }
    EXPECT_EQ(f.PressMask(), expected.Mask);
}

constexpr KeyIndex kCtrl = 127, kAlt = 131, kWin = 133, kLeft = 135, kSpace = 57, kF4 = 72;
// These letters have their place in the alphabet as index: C is 3 and Z is 26.
constexpr KeyIndex kC = 3, kX = 24, kN = 14, kD = 4, kZ = 26, kF = 6;

// Rows 32 and 33 release Alt and Space before the letter follows, so their presses are events 0, 1
// and 4: 1 + 2 + 16 = 0x13. Row 47 holds one release of key 0, which counts as an event but leaves
// the mask at 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueEvents,
    ::testing::Values(
        EventRow{9, 16, {{kLeft, true}, {kLeft, false}, {kLeft, true}, {kLeft, false}}, 0x05},
        EventRow{18, 36, {{kCtrl, true}, {kC, true}, {kC, false}, {kCtrl, false}}, 0x03},
        EventRow{27, 45, {{kCtrl, true}, {kZ, true}, {kZ, false}, {kCtrl, false}}, 0x03},
        EventRow{30, 48, {{kAlt, true}, {kF4, true}, {kF4, false}, {kAlt, false}}, 0x03},
        EventRow{
            32,
            50,
            {{kAlt, true}, {kSpace, true}, {kSpace, false}, {kAlt, false}, {kX, true}, {kX, false}},
            0x13},
        EventRow{
            33,
            51,
            {{kAlt, true}, {kSpace, true}, {kSpace, false}, {kAlt, false}, {kN, true}, {kN, false}},
            0x13},
        EventRow{34, 52, {{kWin, true}, {kD, true}, {kD, false}, {kWin, false}}, 0x03},
        EventRow{38, 60, {{kAlt, true}, {kF, true}, {kF, false}, {kAlt, false}}, 0x03},
        EventRow{47, 56, {{0, false}}, 0x00}));

// A set drops duplicates, so a size equal to the row count shows that no label or menu item occurs
// twice. Lookups by either one rely on that.
TEST(ButtonFunctionTable, HasFortyEightRowsWithUniqueLabelsAndMenuItems) {
    std::set<uint8_t> labels;
    std::set<std::string_view> items;
    for (const CatalogueRow& row : ButtonFunctionTable()) {
        labels.insert(row.Function.LabelString());
        items.insert(row.MenuItem);
        EXPECT_FALSE(row.EnglishName.empty());
    }
    EXPECT_EQ(labels.size(), kCatalogueRowCount);
    EXPECT_EQ(items.size(), kCatalogueRowCount);
}

TEST(ButtonFunctionTable, EveryRowHasButtonZeroAMatchingCheckAndNoStrayEventBytes) {
    for (std::size_t r = 0; r < kCatalogueRowCount; ++r) {
        const ButtonFunction& f = RowFunction(static_cast<int>(r));
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(f.ButtonIndex(), 0);
        // The check byte is the event count XORed with a constant, so it has to change whenever
        // the count does.
        EXPECT_EQ(f.CountCheck(), f.EventCount() ^ kCountCheckXor);
        EXPECT_LE(f.EventCount(), kMaxFunctionEvents);
        for (int i = f.EventCount(); i < kMaxFunctionEvents; ++i) {
            EXPECT_EQ(f.EventKey(i), 0);
        }
        // Shifting out one bit per event must leave nothing: with 4 events, 0x03 >> 4 is 0, while
        // a stray bit 4 would leave 1.
        EXPECT_EQ(f.PressMask() >> f.EventCount(), 0u);
        // A row plays either one code or its events, never both.
        EXPECT_FALSE(f.SingleKey() != 0 && f.EventCount() != 0);
    }
}

TEST(ButtonFunctionTable, CpiAndFireRowsCarryNeitherCodeNorEvents) {
    for (int r : {43, 44, 45, 46}) {
        EXPECT_EQ(RowFunction(r).SingleKey(), 0) << r;
        EXPECT_EQ(RowFunction(r).EventCount(), 0) << r;
        EXPECT_EQ(RowFunction(r).Kind(), FunctionCategory::CpiFunction) << r;
    }
}

// A Key of 0 means no code. Rows 0 to 3 expect that, and as the test also wants no events, they
// carry neither.
struct SingleRow {
    int Row;
    FunctionCategory Kind;
    uint8_t Label;
    KeyIndex Key;
};

class CatalogueSingleKeys : public ::testing::TestWithParam<SingleRow> {};

TEST_P(CatalogueSingleKeys, ProducesItsOneCode) {
    const ButtonFunction& f = RowFunction(GetParam().Row);
    EXPECT_EQ(f.Kind(), GetParam().Kind);
    EXPECT_EQ(f.LabelString(), GetParam().Label);
    EXPECT_EQ(f.SingleKey(), GetParam().Key);
    EXPECT_EQ(f.EventCount(), 0);
}

using FC = FunctionCategory;
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueSingleKeys,
    ::testing::Values(
        SingleRow{0, FC::Macro, 7, 0}, SingleRow{1, FC::RepeatedKey, 17, 0},
        SingleRow{2, FC::RepeatedClick, 18, 0}, SingleRow{3, FC::KeyCombination, 19, 0},
        SingleRow{4, FC::MouseButton, 13, 135}, SingleRow{8, FC::MouseButton, 21, 139},
        SingleRow{10, FC::Multimedia, 22, 124}, SingleRow{16, FC::Multimedia, 28, 119},
        SingleRow{17, FC::Multimedia, 29, 118}, SingleRow{28, FC::WindowsCommand, 46, 125},
        SingleRow{29, FC::WindowsCommand, 47, 115}, SingleRow{36, FC::WindowsCommand, 58, 116},
        SingleRow{37, FC::WindowsCommand, 59, 113}, SingleRow{39, FC::EditShortcut, 62, 127},
        SingleRow{40, FC::EditShortcut, 63, 131}, SingleRow{41, FC::EditShortcut, 64, 129},
        SingleRow{42, FC::EditShortcut, 57, 133}));

// The lookup goes by menu item and not by the shown name: "Repeat" finds the row shown as "Redo".
// Two items lead to row 0 although each row stores one. As 0 is a real row, a miss has to be an
// empty optional.
TEST(ButtonFunctionTable, MenuItemsFindTheirRowsWhateverTheShownName) {
    EXPECT_EQ(FindCatalogueRowByMenuItem("Repeat"), 24);
    EXPECT_EQ(ButtonFunctionTable()[24].EnglishName, "Redo");
    EXPECT_EQ(FindCatalogueRowByMenuItem("Cancel"), 27);
    EXPECT_EQ(ButtonFunctionTable()[27].EnglishName, "Undo");
    EXPECT_EQ(FindCatalogueRowByMenuItem("MacroSelect"), 0);
    EXPECT_EQ(FindCatalogueRowByMenuItem("MacroManagement"), 0);
    EXPECT_FALSE(FindCatalogueRowByMenuItem("").has_value());
    EXPECT_FALSE(FindCatalogueRowByMenuItem("Nothing").has_value());
}

TEST(ButtonFunctionTable, LabelLookupAndClickRule) {
    EXPECT_EQ(FindCatalogueRowByLabel(30), row::kCpiCycle);
    EXPECT_FALSE(FindCatalogueRowByLabel(200).has_value());
    EXPECT_TRUE(IsClickFunction(RowFunction(row::kClick)));
    EXPECT_FALSE(IsClickFunction(RowFunction(row::kDoubleClick)));
}

// Clearing event 9 drops its mask bit but keeps key 5. Bit 39 is bit 7 of byte 4, since 39 = 4 * 8
// + 7, so that byte reads 0x80 and the mask is stored lowest byte first.
TEST(ButtonFunction, SettingAnEventTouchesOnlyItsKeyAndMaskBit) {
    ButtonFunction f;
    f.SetEvent(9, 5, true);
    f.SetEvent(39, 7, true);
    EXPECT_EQ(f.PressMask(), (uint64_t{1} << 9) | (uint64_t{1} << 39));
    f.SetEvent(9, 5, false);
    EXPECT_EQ(f.PressMask(), uint64_t{1} << 39);
    EXPECT_EQ(f.EventKey(9), 5);
    EXPECT_EQ(f.Bytes()[ButtonFunction::kPressMaskOffset + 4], 0x80);
}

TEST(ButtonFunction, KindLooksAtTheLowFourBitsOnly) {
    ButtonFunction f;
    // The low four bits of 0x37 are 7, the value of Macro; the 3 above them must not affect the
    // result.
    f.SetCategory(0x37);
    EXPECT_EQ(f.Kind(), FunctionCategory::Macro);
}

}  // namespace
}  // namespace vantrel
