/*
 * Exercises MacroEditor on a library file in a temporary folder: adding, renaming, deleting and
 * selecting macros, and turning dialog inputs into button events. Library and Names run in
 * parallel, one name per record, while WorkingSlot is the copy being edited. BuildFunction encodes
 * the inputs into WorkingSlot according to the kind of function already set there, so a test first
 * calls StartKind or selects a macro. Its first argument commits to the file and its last one
 * marks manager mode, where a macro is also stored in the library.
 */
#include "core/macro/MacroEditor.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"
#include "support/TempDir.h"

namespace vantrel {
namespace {

using Events = std::vector<std::pair<KeyIndex, bool>>;

// Flattens a slot's events to (key index, is press) pairs, so a whole sequence can be compared at
// once.
Events EventsOf(const ButtonSlot& slot) {
    const ButtonFunction f = slot.Function();
    Events events;
    for (int i = 0; i < f.EventCount(); ++i) {
        events.emplace_back(f.EventKey(i), f.IsPress(i));
    }
    return events;
}

class MacroEditorTest : public ::testing::Test {
protected:
    // Must be declared before the editor, whose path is built from it. Members are destroyed in
    // reverse, so the folder also outlives the editor.
    test::TempDir dir;
    MacroEditor editor{dir / "config/macro.zef"};

    // The folder is new and holds no library yet, so loading returns false and starts an empty
    // one. The result is therefore not checked.
    void SetUp() override { editor.LoadMacroLibrary(true); }

    // A failed ASSERT leaves just this helper, and the calling test carries on.
    void AddNamed(const std::u16string& name) {
        const int index = editor.AddMacro();
        ASSERT_GE(index, 0);
        ASSERT_TRUE(editor.RenameMacro(index, name));
    }
    // Starts from a fresh slot so that events and modifier flags of an earlier build cannot show
    // up in the result. The kind comes from the function table row.
    void StartKind(int row) {
        editor.WorkingSlot = ButtonSlot();
        editor.WorkingSlot.SetFunction(ButtonFunctionTable()[row].Function);
    }
};

TEST_F(MacroEditorTest, AddedMacrosAreBlankNamedAndFoundByExactName) {
    AddNamed(u"Reload");
    AddNamed(u"reload");
    EXPECT_EQ(editor.Library.Count(), 2);
    EXPECT_EQ(editor.Names, (std::vector<std::u16string>{u"Reload", u"reload"}));
    EXPECT_EQ(editor.FindMacroByName(u"reload"), 1);
    // The search needs the whole name in the same case: a prefix finds nothing, and "reload" is
    // not taken for "Reload" at index 0.
    EXPECT_EQ(editor.FindMacroByName(u"Reloa"), -1);
    const ButtonSlot stored = editor.Library.Record(0);
    EXPECT_EQ(stored.Function().Kind(), FunctionCategory::Macro);
    EXPECT_EQ(stored.Function().LabelString(), 7);
    EXPECT_EQ(stored.RepeatCount(), 1);
    EXPECT_TRUE(stored.DelayOn());
    EXPECT_TRUE(stored.RepeatTimes());
}

TEST_F(MacroEditorTest, HundredIsTheLimit) {
    for (int i = 0; i < kMaxMacros; ++i) {
        // AddMacro returns the index of the new macro, which is the count before the call, and -1
        // once the library is full.
        ASSERT_EQ(editor.AddMacro(), i);
    }
    EXPECT_EQ(editor.AddMacro(), -1);
    EXPECT_EQ(editor.Library.Count(), kMaxMacros);
    EXPECT_EQ(editor.Names.size(), 100u);
}

TEST_F(MacroEditorTest, RenameCutsToFifteenUnitsAndRefusesEmptyOrMissing) {
    AddNamed(u"x");
    // Sixteen letters go in and the final p is lost. The list and the record must be cut alike, or
    // a search by name would disagree with the stored slot.
    EXPECT_TRUE(editor.RenameMacro(0, u"abcdefghijklmnop"));
    EXPECT_EQ(editor.Names[0], u"abcdefghijklmno");
    EXPECT_EQ(editor.Library.Record(0).SlotName(), u"abcdefghijklmno");
    EXPECT_FALSE(editor.RenameMacro(0, u""));
    EXPECT_FALSE(editor.RenameMacro(1, u"nobody"));
    EXPECT_FALSE(editor.StoreMacro(-1));
}

TEST_F(MacroEditorTest, DeleteShiftsRecordsAndKeepsTheOldLastOne) {
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) {
        AddNamed(name);
    }
    editor.SelectMacro(4);
    // Records 3 and 4 move down to 2 and 3 and the count drops to 4. Position 4 is not cleared, so
    // e is found in both places.
    editor.DeleteMacro(2);
    EXPECT_EQ(editor.Library.Count(), 4);
    EXPECT_EQ(editor.Names, (std::vector<std::u16string>{u"a", u"b", u"d", u"e"}));
    EXPECT_EQ(editor.Library.Record(3).SlotName(), u"e");
    EXPECT_EQ(editor.Library.Record(4).SlotName(), u"e") << "the former last record stays";
    EXPECT_EQ(editor.Selection, 3) << "selection past the end moves to the last entry";
    EXPECT_EQ(editor.WorkingSlot.SlotName(), u"e");
    editor.SaveMacroLibrary();
    // The leftover record is still part of the saved image, and the file must pass validation with
    // it there.
    EXPECT_TRUE(ParseMacroFile(editor.File()).has_value());

    // An index past the end changes nothing.
    editor.DeleteMacro(9);
    EXPECT_EQ(editor.Library.Count(), 4);
}

TEST_F(MacroEditorTest, DeletingTheLastMacroLeavesABlankSlotAndNoSelection) {
    AddNamed(u"only");
    editor.SelectMacro(0);
    editor.DeleteMacro(0);
    EXPECT_EQ(editor.Selection, -1);
    EXPECT_EQ(editor.WorkingSlot, BlankMacroSlot());
}

TEST_F(MacroEditorTest, SelectKeepsTheEditedSlotsRepeatMode) {
    AddNamed(u"m");
    editor.WorkingSlot.SetRepeatTimes(false);
    editor.WorkingSlot.SetRepeatUntilReleased(true);
    editor.SelectMacro(0);
    EXPECT_EQ(editor.WorkingSlot.SlotName(), u"m");
    // The stored record has RepeatTimes on, as AddMacro set it. Selecting it copies the name but
    // leaves the repeat mode chosen in the working slot.
    EXPECT_FALSE(editor.WorkingSlot.RepeatTimes());
    EXPECT_TRUE(editor.WorkingSlot.RepeatUntilReleased());
}

TEST_F(MacroEditorTest, KeyCombinationPressesModifiersAroundTheKey) {
    StartKind(row::kComboKey);
    MacroInputs in;
    in.CapturedKey = 19;  // S
    in.Modifiers = {true, true, false, false};
    ASSERT_TRUE(editor.BuildFunction(true, in, false));
    // Modifiers go down in order, Ctrl (127) then Shift (129), and come up in reverse after the
    // key, so the key is struck while both are held.
    EXPECT_EQ(
        EventsOf(editor.WorkingSlot),
        (Events{{127, true}, {129, true}, {19, true}, {19, false}, {129, false}, {127, false}}));
    EXPECT_TRUE(editor.WorkingSlot.ModifierFlag(Modifier::Ctrl));
    EXPECT_FALSE(editor.WorkingSlot.ModifierFlag(Modifier::Alt));
}

TEST_F(MacroEditorTest, KeyCombinationOfShiftAloneOrNothing) {
    StartKind(row::kComboKey);
    MacroInputs in;
    in.Modifiers = {false, true, false, false};
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(EventsOf(editor.WorkingSlot), (Events{{129, true}, {129, false}}));
    in.Modifiers = {};
    // With neither a modifier nor a captured key there is nothing to encode.
    EXPECT_FALSE(editor.BuildFunction(false, in, false));
    in.NoneChecked = true;
    in.Modifiers = {true, true, true, true};
    EXPECT_FALSE(editor.BuildFunction(false, in, false)) << "None ignores the boxes";
    in.CapturedKey = 68;
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(EventsOf(editor.WorkingSlot), (Events{{68, true}, {68, false}}));
    for (int m = 0; m < kModifierCount; ++m) {
        // The inputs still have four boxes ticked, and none of them may reach the slot.
        EXPECT_FALSE(editor.WorkingSlot.ModifierFlag(static_cast<Modifier>(m)))
            << "with None checked the flags keep the values they had";
    }
    EXPECT_TRUE(editor.WorkingSlot.NoModifier()) << "the slot remembers None";
    in.NoneChecked = false;
    in.Modifiers = {true, false, false, false};
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_FALSE(editor.WorkingSlot.NoModifier());
    EXPECT_TRUE(editor.WorkingSlot.ModifierFlag(Modifier::Ctrl));
}

TEST_F(MacroEditorTest, RepeatedKeyWithCountZeroKeepsOlderEvents) {
    StartKind(row::kRepeatedKey);
    MacroInputs in;
    in.CapturedKey = 5;
    in.RepeatText = "3";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    // Three repeats of a press and a release make six events. SingleKey stays 0 because the events
    // already carry the key.
    EXPECT_EQ(EventsOf(editor.WorkingSlot).size(), 6u);
    EXPECT_EQ(editor.WorkingSlot.RepeatCount(), 3);
    EXPECT_EQ(editor.WorkingSlot.Function().SingleKey(), 0);
    in.CapturedKey = 7;
    in.RepeatText = "0";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(editor.WorkingSlot.Function().SingleKey(), 7);
    // A count of 0 puts the key in SingleKey and leaves the event list alone, so the six events of
    // key 5 are still there beside the new key 7.
    EXPECT_EQ(EventsOf(editor.WorkingSlot).size(), 6u);
    EXPECT_EQ(editor.WorkingSlot.RepeatCount(), 0);
}

TEST_F(MacroEditorTest, RepeatCountIsCappedAtTwentyAndNeedsAKey) {
    StartKind(row::kRepeatedKey);
    MacroInputs in;
    in.CapturedKey = 5;
    in.RepeatText = "99";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    // Twenty repeats take 40 events, which is also the most a macro can hold.
    EXPECT_EQ(editor.WorkingSlot.RepeatCount(), 20);
    EXPECT_EQ(editor.WorkingSlot.Function().EventCount(), 40);
    in.RepeatText = "two";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(editor.WorkingSlot.Function().SingleKey(), 5) << "not a number counts as 0";
    in.CapturedKey = 0;
    EXPECT_FALSE(editor.BuildFunction(false, in, false));
}

TEST_F(MacroEditorTest, RepeatedClickUsesTheChosenButtonAndNeverFails) {
    StartKind(row::kRepeatedClick);
    MacroInputs in;
    in.ChosenButton = key::kMouseRight;
    in.RepeatText = "2";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(EventsOf(editor.WorkingSlot),
              (Events{{136, true}, {136, false}, {136, true}, {136, false}}));
    // No chosen button falls back to the left one. The empty text counts as 0, so the button lands
    // in SingleKey and not in the events.
    in.ChosenButton = 0;
    in.RepeatText = "";
    ASSERT_TRUE(editor.BuildFunction(false, in, false));
    EXPECT_EQ(editor.WorkingSlot.Function().SingleKey(), key::kMouseLeft);
}

TEST_F(MacroEditorTest, MacroTakesFortyEventsNotFortyOne) {
    AddNamed(u"m");
    editor.SelectMacro(0);
    MacroInputs in;
    for (int i = 0; i < 40; ++i) {
        in.EventLines.push_back(static_cast<uint16_t>(4 + (i % 2 == 0 ? kEventPressFlag : 0)));
    }
    in.RepeatText = "7";
    // Manager mode writes the result to the selected library record even without a commit.
    ASSERT_TRUE(editor.BuildFunction(false, in, true));
    const ButtonSlot stored = editor.Library.Record(0);
    EXPECT_EQ(stored.Function().EventCount(), 40);
    EXPECT_EQ(stored.RepeatCount(), 7);
    EXPECT_TRUE(stored.Function().IsPress(38));
    EXPECT_FALSE(stored.Function().IsPress(39));
    in.EventLines.push_back(4);
    // One line too many fails the whole build. The stored macro keeps its 40 events instead of
    // being cut or half replaced.
    EXPECT_FALSE(editor.BuildFunction(false, in, true));
    EXPECT_EQ(editor.Library.Record(0).Function().EventCount(), 40);
}

TEST_F(MacroEditorTest, MacroNeedsASelectionButCommitSavesAnyway) {
    AddNamed(u"unsaved");
    editor.SelectMacro(-1);
    MacroInputs in;
    // Press and release of key 4: 0x104 is 0x100 for the press plus the index.
    in.EventLines = {0x104, 0x004};
    EXPECT_FALSE(editor.BuildFunction(true, in, true));
    const auto saved = ParseMacroFile(editor.File());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Count(), 1) << "the new macro was saved although the encoding failed";
    editor.SelectMacro(0);
    ASSERT_TRUE(editor.BuildFunction(true, in, false));
    // The build succeeds this time, but the file still holds the blank macro saved by the failed
    // call above.
    EXPECT_EQ(ParseMacroFile(editor.File())->Record(0).Function().EventCount(), 0)
        << "outside manager mode nothing is written";
}

TEST_F(MacroEditorTest, OtherKindsAreNotEncoded) {
    StartKind(row::kCpiCycle);
    // BuildFunction returns false for a kind it has no encoding for.
    EXPECT_FALSE(editor.BuildFunction(false, MacroInputs{}, false));
}

TEST_F(MacroEditorTest, AppendEventStopsAtForty) {
    editor.BlankMacro();
    for (int i = 0; i < 45; ++i) {
        // The last five calls find the list full and add nothing.
        editor.AppendEvent(1, true);
    }
    EXPECT_EQ(editor.WorkingSlot.Function().EventCount(), 40);
    editor.ClearEvents();
    EXPECT_EQ(editor.WorkingSlot.Function().EventCount(), 0);
    EXPECT_EQ(editor.WorkingSlot.Function().Kind(), FunctionCategory::Macro)
        << "kind and label survive";
}

}  // namespace
}  // namespace vantrel
