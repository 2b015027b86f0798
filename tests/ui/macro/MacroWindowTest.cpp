// The macro window as the Button page opens it in the whole window: the editors, the macro
// manager, recording, the event list and naming, and what the chosen function sends on Apply.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/MacroLibrary.h"
#include "core/profile/DefaultProfiles.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "ui/ControlNames.h"
#include "ui/UserActions.h"

namespace vantrel {
namespace {

using test::Click;

// New in the macro manager, a name typed, Enter.
void NameNewMacro(MacroWindow& w, const char* name) {
    // The new macro has no name until Enter, so the three steps belong together. The signal is
    // emitted directly, which spares the test from needing keyboard focus.
    Click(*w.ShownSkin(), control::kNewMacro);
    w.NameEdit()->setText(name);
    emit w.NameEdit()->returnPressed();
}

// InMacroWindow has to be called before whatever opens the window: the steps run while Pick is
// still waiting for the window to close. The steps therefore end with a click on OK or Cancel, and
// the tests look at the profile after Pick has returned.
class MacroWindowTest : public test::MainWindowFixture {
protected:
    // Picks a menu item for button b, as a user would after the menu opened.
    void Pick(int b, const char* item) { test::PickMenuItem(*form->Buttons(), b, item); }
    // Runs steps inside the macro window once it is open.
    void InMacroWindow(std::function<void(MacroWindow&)> steps) {
        // The driver is a member so that it is still there when Pick opens the window after this
        // call. A further call destroys the earlier driver and its steps.
        macroWindow_.emplace(MacroWindow::Showing, std::move(steps));
    }

private:
    std::optional<test::ModalDriver> macroWindow_;
};

TEST_F(MacroWindowTest, ComboEditorRecordsModifiersAndTheCapturedKey) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        Click(*w.ShownSkin(), "Ctrl");
        // The third argument is false for a press and true for a release. Ctrl comes from the
        // skin's own button, so only S passes through the key handler.
        w.HandleHookedKey('S', false, false);
        w.HandleHookedKey('S', false, true);
        EXPECT_EQ(w.KeyField()->text(), "S");
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(2, "HotKey");
    const ButtonSlot slot = form->Bank().Current().Slot(2);
    EXPECT_EQ(slot.Function().Kind(), FunctionCategory::KeyCombination);
    // Two keys, each with a press and a release, make four events. The captions count from one, so
    // slot 2 is shown by Btn3.
    EXPECT_EQ(slot.Function().EventCount(), 4);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn3")->Caption, "Ctrl+S");
}

TEST_F(MacroWindowTest, CancelledEditorLeavesTheButton) {
    Open();
    InMacroWindow([](MacroWindow& w) { Click(*w.ShownSkin(), control::kCancel); });
    Pick(2, "KeyboardRepeat");
    // The untouched first default profile is the reference here, which relies on Open starting
    // from those defaults.
    EXPECT_EQ(form->Bank().Current().Slot(2), DefaultProfile(0).Slot(2));
}

TEST_F(MacroWindowTest, RepeatedClickEditorTakesButtonAndCount) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        w.ChoiceMenu().actions().at(1)->trigger();  // RB
        w.RepeatField()->setText("3");
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(1, "MouseBtnRepeat");
    const ButtonFunction f = form->Bank().Current().Slot(1).Function();
    // Three clicks of one press and one release each give six events, and the first of them
    // already carries the right button chosen from the menu.
    EXPECT_EQ(f.EventCount(), 6);
    EXPECT_EQ(f.EventKey(0), key::kMouseRight);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn2")->Caption, "RB Click");
}

TEST_F(MacroWindowTest, MacroManagerCreatesRecordsAndAssignsAMacro) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        Click(*w.ShownSkin(), control::kNewMacro);
        ASSERT_TRUE(w.NameEdit()->isVisible());
        w.NameEdit()->setText("Burst");
        emit w.NameEdit()->returnPressed();
        // The same control starts and stops a recording, so the second click on it below ends this
        // one.
        Click(*w.ShownSkin(), control::kStartRecord);
        EXPECT_TRUE(w.Recording());
        EXPECT_FALSE(w.ShownSkin()->FindButton(control::kOk)->Enabled)
            << "only recording while recording";
        EXPECT_FALSE(w.MacroList()->isEnabled());
        w.HandleHookedKey('A', false, false);
        w.HandleHookedKey('A', false, false);  // held: auto-repeat is ignored
        w.HandleHookedKey('A', false, true);
        Click(*w.ShownSkin(), control::kStartRecord);
        EXPECT_FALSE(w.Recording());
        EXPECT_TRUE(w.ShownSkin()->FindButton(control::kOk)->Enabled);
        EXPECT_EQ(w.EventList()->count(), 2);
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    const ButtonSlot slot = form->Bank().Current().Slot(4);
    EXPECT_EQ(slot.SlotName(), u"Burst");
    EXPECT_EQ(slot.Function().EventCount(), 2);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn5")->Caption, "Burst");
    // The file is read back from disk, which shows that OK stored the library as well as giving
    // the macro to the button.
    const auto saved = ParseMacroFile(home / "config/macro.zef");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Count(), 1);
    EXPECT_EQ(saved->Record(0).Function().EventCount(), 2);
}

TEST_F(MacroWindowTest, EventListMenuInsertsMouseEventsRecordsAfterALineAndDeletes) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Edit");
        // The list grows step by step: A down, A up; then Left down, Left up between them; then B
        // down, B up after the first line. That makes A down, B down, B up, Left down, Left up, A
        // up, before the last line is deleted.
        Click(*w.ShownSkin(), control::kStartRecord);
        w.HandleHookedKey('A', false, false);
        w.HandleHookedKey('A', false, true);
        Click(*w.ShownSkin(), control::kStartRecord);
        // Called by hand because the menu is never opened here; its actions are found by object
        // name, not by the text they show.
        w.PrepareEventMenu();
        auto action = [&w](const char* name) { return w.EventMenu().findChild<QAction*>(name); };
        EXPECT_EQ(action("LeftClick")->text(), "Click");
        // Row -1 clears the selection, so the insert has no line to go before and must leave the
        // list as it is.
        w.EventList()->setCurrentRow(-1);
        action("LeftClick")->trigger();
        ASSERT_EQ(w.EventList()->count(), 2) << "no line chosen: nothing inserted";
        w.EventList()->setCurrentRow(1);
        // A click inserts two lines, a press and a release, so the chosen line moves from row 1 to
        // row 3 and the selection has to move with it.
        action("LeftClick")->trigger();
        ASSERT_EQ(w.EventList()->count(), 4);
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("Left")) << "before the chosen line";
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("A"));
        EXPECT_EQ(w.EventList()->currentRow(), 3) << "the chosen line stays chosen";
        w.EventList()->setCurrentRow(0);
        action("StartRecordAfter")->trigger();
        EXPECT_TRUE(w.Recording());
        w.HandleHookedKey('B', false, false);
        w.HandleHookedKey('B', false, true);
        Click(*w.ShownSkin(), control::kStartRecord);
        ASSERT_EQ(w.EventList()->count(), 6);
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("B")) << "inserted after line 1";
        w.EventList()->setCurrentRow(5);
        action("Delete")->trigger();
        EXPECT_EQ(w.EventList()->count(), 5);
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    const ButtonFunction f = form->Bank().Current().Slot(4).Function();
    // Deleting took only the final A release. Index 1 is therefore still the B press and index 3
    // the left button's press.
    ASSERT_EQ(f.EventCount(), 5);
    EXPECT_EQ(f.EventKey(1), 2);  // B
    EXPECT_EQ(f.EventKey(3), key::kMouseLeft);
    EXPECT_TRUE(f.IsPress(3));
}

TEST_F(MacroWindowTest, NamesAreUniqueDeletingAsksAndCancelDiscardsTheLibrary) {
    Open();
    // This editor writes the file before the window opens, so the window finds one macro named
    // Keep. Without the save there would be no name to collide with.
    MacroEditor library(home / "config/macro.zef");
    library.LoadMacroLibrary(true);
    library.SelectMacro(library.AddMacro());
    library.RenameMacro(0, u"Keep");
    library.SaveMacroLibrary();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Keep");
        EXPECT_FALSE(w.NameEdit()->isVisible());
        EXPECT_EQ(w.MacroList()->count(), 1) << "a name in use drops the new macro";
        EXPECT_EQ(w.MacroList()->currentRow(), 0) << "and selects the macro that has it";
        NameNewMacro(w, "Other");
        EXPECT_FALSE(w.NameEdit()->isVisible());
        EXPECT_EQ(w.MacroList()->count(), 2);
        // The driver has to exist before the delete button is clicked, because the question box is
        // answered while that click is still being handled. It stays in a variable so that it
        // lives until then.
        const auto confirm = test::AnswerWhenShown(
            SkinMessageBox::Showing,
            [](SkinMessageBox& box) { Click(*box.ShownSkin(), control::kOk); });
        Click(*w.ShownSkin(), control::kDeleteMacro);
        EXPECT_EQ(w.MacroList()->count(), 1);
        Click(*w.ShownSkin(), control::kCancel);
    });
    Pick(4, "MacroManagement");
    const auto saved = ParseMacroFile(home / "config/macro.zef");
    ASSERT_TRUE(saved.has_value());
    // Inside the window one macro was added and one deleted, so the count alone could not tell
    // whether Cancel wrote the library; the name checked next can.
    EXPECT_EQ(saved->Count(), 1) << "Cancel writes nothing";
    EXPECT_EQ(saved->Record(0).SlotName(), u"Keep");
}

TEST_F(MacroWindowTest, RecordingNamesKeysAndStopsAtItsLimit) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Keys");
        Click(*w.ShownSkin(), control::kStartRecord);
        w.HandleHookedKey(13, false, false);
        // The second argument tells apart keys that share code 13: false is the main Enter, true
        // the keypad's.
        w.HandleHookedKey(13, true, false);
        w.HandleHookedKey(160, false, false);
        w.HandleHookedKey(161, false, false);
        EXPECT_TRUE(w.EventList()->item(0)->text().endsWith("Enter"));
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("NPAD Enter"));
        EXPECT_TRUE(w.EventList()->item(2)->text().endsWith("L-SHIFT"));
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("R-SHIFT"));
        int lines = 4;
        // Each letter takes two turns, down on even i and up on odd i. The limit is reached at i =
        // 34, a press, so that letter is still held. The bound of 100 ends the loop even if the
        // recording never stops.
        for (int i = 0; w.Recording() && i < 100; ++i, ++lines) {
            w.HandleHookedKey('A' + (i / 2) % 26, false, i % 2 == 1);  // A down, A up, B down...
        }
        EXPECT_FALSE(w.Recording());
        EXPECT_EQ(lines, 39) << "a new macro has the delay on: recording stops at 39 lines";
        // Five presses were never released (both Enters, both Shifts, the last letter): the
        // latest go until the rest have room for their releases.
        EXPECT_EQ(w.EventList()->count(), 38);
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    const ButtonFunction recorded = form->Bank().Current().Slot(4).Function();
    // Of 39 lines, five are open presses. Dropping the last letter and both Shifts leaves 36
    // lines, and the releases of the two Enters bring them to 38. Dropping one press fewer would
    // need 37 + 3 = 40 lines, over the limit.
    ASSERT_EQ(recorded.EventCount(), 38);
    EXPECT_EQ(recorded.EventKey(1), 108) << "the keypad Enter is kept";
    EXPECT_EQ(recorded.EventKey(2), 1) << "the Shifts, pressed later, went";
    EXPECT_EQ(recorded.EventKey(36), 108) << "the releases, last pressed first";
    EXPECT_EQ(recorded.EventKey(37), 50);
    // Checks the rule for the whole macro: every press has a later release of the same key.
    // Without it a key could stay down after the macro has played.
    for (int e = 0; e < recorded.EventCount(); ++e) {
        int released = 0;
        for (int later = e + 1; later < recorded.EventCount(); ++later) {
            released +=
                !recorded.IsPress(later) && recorded.EventKey(later) == recorded.EventKey(e);
        }
        EXPECT_TRUE(!recorded.IsPress(e) || released > 0) << "the press at " << e << " is released";
    }
}

TEST_F(MacroWindowTest, KeysStillHeldWhenRecordingStopsGetTheirReleases) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Held");
        Click(*w.ShownSkin(), control::kStartRecord);
        w.HandleHookedKey(0xA0, false, false);  // left Shift down
        w.HandleHookedKey('A', false, false);
        w.HandleHookedKey('A', false, true);
        // Stopping appends the missing release at the end, which turns the three recorded lines
        // into four.
        Click(*w.ShownSkin(), control::kStartRecord);  // stop, Shift still down
        ASSERT_EQ(w.EventList()->count(), 4);
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("L-SHIFT"));
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    const ButtonFunction recorded = form->Bank().Current().Slot(4).Function();
    ASSERT_EQ(recorded.EventCount(), 4);
    EXPECT_EQ(recorded.EventKey(3), 129);
    EXPECT_FALSE(recorded.IsPress(3));
}

// 38 lines are 19 full key strokes and leave two free lines under the limit of 40 that applies
// without delays.
constexpr int kShift = 0xA0, kLines = 38;
constexpr uint64_t kTypingGapMs = 100, kRepeatEveryMs = 40;

TEST_F(MacroWindowTest, InsertingAtTheLimitKeepsEachReleaseAfterItsPress) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Full");
        // The control is a toggle and a new macro starts with delays on, so one click turns them
        // off; the assertion guards against a changed default.
        Click(*w.ShownSkin(), control::kDelay);  // delays off: 40 lines
        ASSERT_FALSE(w.ShownSkin()->FindButton(control::kDelay)->Checked);
        Click(*w.ShownSkin(), control::kStartRecord);
        for (uint64_t i = 0; i < kLines / 2; ++i) {  // typed, a tenth of a second apart
            // The explicit times keep each release 50 ms away from the next press. With equal
            // times the pair would look like the auto-repeat of a held key and add no lines.
            w.HandleHookedKey('B', false, false, false, i * kTypingGapMs);
            w.HandleHookedKey('B', false, true, false, i * kTypingGapMs + kTypingGapMs / 2);
        }
        Click(*w.ShownSkin(), control::kStartRecord);
        ASSERT_EQ(w.EventList()->count(), kLines);
        w.EventList()->setCurrentRow(0);
        w.PrepareEventMenu();
        w.EventMenu().findChild<QAction*>("StartRecordBefore")->trigger();
        w.HandleHookedKey(kShift, false, false);
        w.HandleHookedKey('A', false, false);  // the 40th line: the recording stops
        EXPECT_FALSE(w.Recording());
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    const ButtonFunction f = form->Bank().Current().Slot(4).Function();
    ASSERT_EQ(f.EventCount(), 40);
    // A's press has no room for its release and goes; Shift's release follows its press.
    EXPECT_EQ(f.EventKey(0), 129);
    EXPECT_TRUE(f.IsPress(0));
    // The release goes right after the inserted press, not to the end of the list, so Shift is not
    // held through the B lines that follow.
    EXPECT_EQ(f.EventKey(1), 129);
    EXPECT_FALSE(f.IsPress(1));
    for (int e = 2; e < f.EventCount(); ++e) {
        EXPECT_EQ(f.EventKey(e), 2) << "line " << e << " is one of the B lines";
        EXPECT_EQ(f.IsPress(e), e % 2 == 0) << "line " << e;
    }
}

TEST_F(MacroWindowTest, ARepeatedKeyOrALoneReleaseAddsNoLine) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Held");
        Click(*w.ShownSkin(), control::kStartRecord);
        // No press of this key was recorded, so its release has nothing to end and must not become
        // a line.
        w.HandleHookedKey(' ', false, true);  // the Space that pressed the record button
        // A held as X11 delivers it: release/press pairs with one time stamp each, flagged as
        // repeats or, when the press comes late, not.
        w.HandleHookedKey('A', false, false, false, 0);
        for (uint64_t r = 1; r <= 20; ++r) {
            // Even rounds are flagged as repeats and odd ones are not, so the odd rounds can be
            // recognised only by the release and press sharing a time.
            const bool flagged = r % 2 == 0;
            w.HandleHookedKey('A', false, true, flagged, r * kRepeatEveryMs);
            w.HandleHookedKey('A', false, false, flagged, r * kRepeatEveryMs);
        }
        w.HandleHookedKey('A', false, true, false, 21 * kRepeatEveryMs);
        // The last release can't be told from half of a repeat until no press has followed it, so
        // the event loop must run for a while before the lines are counted.
        test::Pump(static_cast<int>(kTypingGapMs));  // no press follows: the release is one
        ASSERT_EQ(w.EventList()->count(), 2);
        Click(*w.ShownSkin(), control::kStartRecord);
        // Stopping must not add a second release for a key that is already up.
        ASSERT_EQ(w.EventList()->count(), 2);
        EXPECT_TRUE(w.EventList()->item(0)->text().endsWith("A"));
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("A"));
        Click(*w.ShownSkin(), control::kOk);
    });
    Pick(4, "MacroManagement");
    EXPECT_EQ(form->Bank().Current().Slot(4).Function().EventCount(), 2);
}

TEST_F(MacroWindowTest, OkWithoutASelectedMacroSavesTheLibraryButChangesNothing) {
    Open();
    // Removing the file first makes its presence at the end proof that OK wrote it, even with no
    // macro chosen.
    std::filesystem::remove(home / "config/macro.zef");
    InMacroWindow([](MacroWindow& w) { Click(*w.ShownSkin(), control::kOk); });
    Pick(4, "MacroManagement");
    EXPECT_EQ(form->Bank().Current().Slot(4), DefaultProfile(0).Slot(4));
    EXPECT_TRUE(ParseMacroFile(home / "config/macro.zef").has_value());
}

TEST_F(MacroWindowTest, AChosenMacroReachesTheMouseAsAChunkedStream) {
    Open();
    MacroEditor library(home / "config/macro.zef");
    library.LoadMacroLibrary(true);
    library.SelectMacro(library.AddMacro());
    library.RenameMacro(0, u"Combo");
    MacroInputs in;
    // The lines form two nested pairs, 0x17F with 0x07F around 0x103 with 0x003, and reach the
    // mouse as four events.
    in.EventLines = {0x17F, 0x103, 0x003, 0x07F};
    ASSERT_TRUE(library.BuildFunction(true, in, true));
    InMacroWindow([](MacroWindow& w) {
        w.ChoiceMenu().actions().at(0)->trigger();
        Click(*w.ShownSkin(), control::kRepeatUntilReleased);
        Click(*w.ShownSkin(), control::kOk);
    });
    ButtonSlot slot;
    slot.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
    // The editor is opened directly, without the menu, and changes only the local slot. The slot
    // has to be put into the profile by SetSlot before Apply can send it.
    ASSERT_EQ(form->Buttons()->RunEditor(SlotEditor::MacroSelect, slot), 1);
    EXPECT_EQ(slot.SlotName(), u"Combo");
    EXPECT_TRUE(slot.RepeatUntilReleased());
    form->Bank().Current().SetSlot(2, slot);
    Click(*form->MainSkin(), control::kApply);
    const auto& button = emulated->Mouse().State().Buttons[2];
    ASSERT_EQ(button.Type, EmulatedButton::Kind::Events);
    EXPECT_EQ(button.Events.size(), 4u);
    EXPECT_EQ(button.Events[0].first, 0x3A) << "left Ctrl's key position";
    EXPECT_TRUE(emulated->Mouse().State().Errors.empty());
}

TEST_F(MacroWindowTest, RecordingNeedsASelectedMacro) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        // The notice appears during the click on the record button, so its answer must be prepared
        // first. After it closes, the macro window is still open and needs its own Cancel.
        const auto notice = test::AnswerWhenShown(SkinMessageBox::Showing, [](SkinMessageBox& box) {
            Click(*box.ShownSkin(), "BUTTON_OK1");
        });
        Click(*w.ShownSkin(), control::kStartRecord);
        EXPECT_FALSE(w.Recording());
        Click(*w.ShownSkin(), control::kCancel);
    });
    Pick(4, "MacroManagement");
    EXPECT_EQ(form->Bank().Current().Slot(4), DefaultProfile(0).Slot(4));
}

}  // namespace
}  // namespace vantrel
