/*
 * Checks the way back from a stored button slot to what the user sees: the captured key, the
 * repeat count, the lines of a macro and a one-line description. SlotOf builds slots directly from
 * events, without going through MacroEditor's encoding, so odd and leftover states can be set up
 * too. Descriptions depend on the globally selected language, which the fixture resets before each
 * test.
 */
#include "core/macro/SlotReadBack.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/MacroEditor.h"

namespace vantrel {
namespace {

ButtonSlot SlotOf(int row, std::initializer_list<std::pair<KeyIndex, bool>> events) {
    ButtonSlot slot;
    ButtonFunction f = ButtonFunctionTable()[row].Function;
    int i = 0;
    for (const auto& [key, press] : events) {
        f.SetEvent(i++, key, press);
    }
    // The count is set after the events and decides how many of them belong to the function.
    f.SetEventCount(static_cast<uint8_t>(i));
    // The function was edited as a local copy, so the slot sees the events only once it is set
    // back.
    slot.SetFunction(f);
    return slot;
}

class SlotReadBackTest : public ::testing::Test {
protected:
    void SetUp() override { SelectLanguageList(0, ""); }
};

TEST_F(SlotReadBackTest, ComboKeyIsTheOneAfterTheModifiers) {
    ButtonSlot slot =
        SlotOf(row::kComboKey,
               {{127, true}, {129, true}, {19, true}, {19, false}, {129, false}, {127, false}});
    slot.SetModifierFlag(Modifier::Ctrl, true);
    slot.SetModifierFlag(Modifier::Shift, true);
    // Two modifier flags are set, so the key is the third event, 19.
    EXPECT_EQ(ComboKey(slot), 19);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::KeyCombination, slot), u"Ctrl+Shift+S");

    ButtonSlot shiftOnly = SlotOf(row::kComboKey, {{129, true}, {129, false}});
    shiftOnly.SetModifierFlag(Modifier::Shift, true);
    // With one modifier the next event is the release of Shift itself, which must not be taken for
    // a key.
    EXPECT_EQ(ComboKey(shiftOnly), 0);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::KeyCombination, shiftOnly), u"Shift");

    ButtonSlot none = SlotOf(row::kComboKey, {{68, true}, {68, false}});
    none.SetNoModifier(true);
    none.SetModifierFlag(Modifier::Alt, true);  // kept from before "None" was checked
    // With None set the leftover Alt flag must not count. Otherwise the first event would be
    // skipped and the release of 68 looked at instead of its press.
    EXPECT_EQ(ComboKey(none), 68);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::KeyCombination, none), u"Esc");

    EXPECT_EQ(ComboKey(SlotOf(row::kComboKey, {})), 0);
}

TEST_F(SlotReadBackTest, RepeatedClickWithCountZeroReadsBackRightButton) {
    ButtonSlot slot = SlotOf(row::kRepeatedClick, {});
    ButtonFunction f = slot.Function();
    f.SetSingleKey(key::kMouseRight);
    slot.SetFunction(f);
    slot.SetRepeatCount(5);
    const RepeatReadBack back = ReadRepeat(slot);
    EXPECT_EQ(back.Key, key::kMouseRight);
    // Without events the key comes from SingleKey and the repeat reads as 0, whatever count the
    // slot holds, here 5.
    EXPECT_EQ(back.Repeat, 0);
    EXPECT_EQ(ClickChoice(back.Key), 1);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::RepeatedClick, slot), u"RB Click");
}

TEST_F(SlotReadBackTest, RepeatedKeyShowsItsFirstEventAndCount) {
    ButtonSlot slot = SlotOf(row::kRepeatedKey, {{69, true}, {69, false}});
    slot.SetRepeatCount(1);
    EXPECT_EQ(ReadRepeat(slot).Key, 69);
    EXPECT_EQ(ReadRepeat(slot).Repeat, 1);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::RepeatedKey, slot), u"F1");
    EXPECT_EQ(ReadRepeat(SlotOf(row::kRepeatedKey, {})).Key, 0);
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::RepeatedClick, SlotOf(row::kRepeatedClick, {})),
              u"LB Click");
}

TEST_F(SlotReadBackTest, MacroLinesNameKeysAndButtonsAndSkipUnnamedKeys) {
    const ButtonSlot slot =
        SlotOf(row::kMacro, {{50, true}, {40, true}, {135, true}, {135, false}, {108, false}});
    // Five events give four lines, because key 40 has no name. The second value is the key index
    // plus 0x100 for a press: 50 is 0x32 and becomes 0x132. The third tells the sort of event: 0
    // and 1 for a key going down and up, 3 and 4 for the left button.
    const std::vector<MacroEventLine> expected = {
        {"Enter", 0x132, 0}, {"Left", 0x187, 3}, {"Left", 0x87, 4}, {"NPAD Enter", 108, 1}};
    EXPECT_EQ(MacroEventLines(slot), expected);
}

TEST_F(SlotReadBackTest, MacroNamesAndRepeat) {
    ButtonSlot slot = BlankMacroSlot();
    for (int unit = 0; unit < 16; ++unit) {
        // Fills the sixteen name units without a terminator, so the description has to stop at
        // fifteen by itself.
        slot.Bytes()[2 * unit] = 'A';
    }
    EXPECT_EQ(DescribeButtonSlot(SlotEditor::MacroSelect, slot), u"AAAAAAAAAAAAAAA");
    slot.SetRepeatCount(0);
    // A stored count of 0 is shown as 1, while other counts appear as they are.
    EXPECT_EQ(ShownMacroRepeat(slot), 1);
    slot.SetRepeatCount(9);
    EXPECT_EQ(ShownMacroRepeat(slot), 9);
}

TEST_F(SlotReadBackTest, DescriptionFollowsTheLanguage) {
    SelectLanguageList(4, "");
    const ButtonSlot slot = SlotOf(row::kRepeatedClick, {{136, true}, {136, false}});
    const std::u16string text = DescribeButtonSlot(SlotEditor::RepeatedClick, slot);
    EXPECT_NE(text.find(u"ПКМ"), std::u16string::npos);
    // Restores the shared language. A failed EXPECT above does not end the test, so this line
    // still runs.
    SelectLanguageList(0, "");
}

}  // namespace
}  // namespace vantrel
