// The Button page on its own skin: the function menu, the left-click rule and the assignment.

#include "ui/pages/ButtonPage.h"

#include <gtest/gtest.h>

#include "core/buttons/ButtonFunctionTable.h"
#include "support/ModalDriver.h"
#include "support/PageFixture.h"
#include "support/TempDir.h"
#include "ui/FakeWindows.h"
#include "ui/UiText.h"
#include "ui/UserActions.h"
#include "ui/dialogs/SkinMessageBox.h"
#include "ui/macro/MacroWindow.h"

namespace vantrel {
namespace {

using test::Click;

// Runs the Button page on its own skin, with a fake host in place of the window. Skin events go to
// the page, and the page calls back through the host to show the left-click notice or open an
// editor. The fixture's tests then read the result from the current profile's slots, the menu
// items and the button captions. The last test needs no page: it calls AssignFunction directly,
// with lambdas playing the editors.
class ButtonPageTest : public test::PageFixture {
protected:
    test::TempDir home;
    SkinMessageBox hint{nullptr};
    // Only to hand to the page: these cases open no editor.
    MacroWindow editors{nullptr, SkinDir(), home / "macro.zef", &hint};
    test::FakePageHost host;
    // Declared last, so it is destroyed before the host, the editors and the notice box that the
    // callbacks reach.
    std::unique_ptr<ButtonPage> page;

    void SetUp() override {
        PageFixture::SetUp();
        // The page is built from *skin, so the skin has to be loaded first. The handler looks at
        // page when an event arrives, not now, so no control event may be delivered until
        // make_unique below has run.
        LoadPage(kButtonPage, [this](SkinControl& b) { page->HandleControl(b); });
        // A fatal assertion leaves just the function it stands in, so SetUp has to stop here
        // itself before it dereferences skin.
        ASSERT_FALSE(HasFatalFailure());
        host.Release = [this] { skin->ReleaseMouse(); };
        host.ClickRule = [this] {
            static_cast<void>(
                hint.Ask(SkinDir(), kNoticeSkin, Ui(UiString::ClickRule), QString(), QString()));
        };
        host.Editor = [this](SlotEditor editor, ButtonSlot& slot) {
            return editors.EditButtonSlot(EditorSkin(editor), editor, slot);
        };
        page = std::make_unique<ButtonPage>(*skin, view, bank, settings, host);
        page->SetUp(SkinDir() / "MouseImage");
        page->ApplyCaptions();
    }

    QAction* Item(const char* name) { return test::MenuItem(*page, name); }
    void Pick(int b, const char* item) { test::PickMenuItem(*page, b, item); }
    // Opens the menu expecting the left-click notice instead; returns the notice's text.
    QString ExpectHint(int b) {
        QString message;
        // Armed before OpenMenu, because the notice is asked from inside that call and must be
        // answered there for it to return. The result is kept in a variable so that it lives until
        // the call is over.
        const auto notice =
            test::AnswerWhenShown(SkinMessageBox::Showing, [&](SkinMessageBox& box) {
                Skin* shown = box.ShownSkin();
                message = shown->FindButton("Caption Message")->Caption;
                Click(*shown, "BUTTON_OK1");
            });
        EXPECT_FALSE(page->OpenMenu(b));
        return message;
    }
};

TEST_F(ButtonPageTest, TheOnlyLeftClickCannotBeReassigned) {
    EXPECT_EQ(ExpectHint(0), "At least one key must be \"click.\"");
}

TEST_F(ButtonPageTest, MovingTheLeftClickFreesTheFirstButton) {
    // Slots count from 0 and the skin's names from 1, so slot 3 is Btn4. Once it holds a second
    // left click, slot 0 may take Copy, and that in turn makes slot 3 the one that is refused.
    Pick(3, "MouseBtnLeft");
    EXPECT_TRUE(IsClickFunction(bank.Current().Slot(3).Function()));
    EXPECT_EQ(skin->FindButton("Btn4")->Caption, "Click");
    Pick(0, "Copy");
    EXPECT_EQ(bank.Current().Slot(0).Function().LabelString(), 36);
    EXPECT_EQ(skin->FindButton("Btn1")->Caption, "Copy");
    EXPECT_FALSE(ExpectHint(3).isEmpty()) << "button 4 now holds the only left click";
}

TEST_F(ButtonPageTest, MenuOffersCpiCycleOnlyForTheSixthButton) {
    ASSERT_TRUE(page->OpenMenu(1));
    EXPECT_FALSE(Item("DpiCycle")->isVisible());
    EXPECT_FALSE(Item("DpiInc")->isVisible());
    EXPECT_FALSE(Item("FireKey")->isVisible());
    // Index 5 is the sixth button. Items are looked up again after this opening, so the checks see
    // the visibility set for this slot and not the one left from slot 1.
    ASSERT_TRUE(page->OpenMenu(5));
    EXPECT_TRUE(Item("DpiCycle")->isVisible());
    EXPECT_EQ(Item("Repeat")->text(), "Redo");
    EXPECT_EQ(Item("Cancel")->text(), "Undo");
    EXPECT_EQ(Item("MacroManagement")->text(), "Macro Manager");
}

TEST_F(ButtonPageTest, PlainRowsAreCopiedWithTheHeadKept) {
    // The slot is copied out, changed and stored back. The repeat count lies outside the function,
    // so picking a row has to replace the function, here row 35, and leave the 7 alone.
    ButtonSlot slot = bank.Current().Slot(2);
    slot.SetRepeatCount(7);
    bank.Current().SetSlot(2, slot);
    Pick(2, "Execute");
    const ButtonSlot after = bank.Current().Slot(2);
    EXPECT_EQ(after.Function(), ButtonFunctionTable()[35].Function);
    EXPECT_EQ(after.RepeatCount(), 7);
    EXPECT_EQ(skin->FindButton("Btn3")->Caption, "Run");
}

TEST(AssignFunction, EditorsWorkOnACopyAndKeepItOnlyOnOk) {
    MouseProfile p = DefaultProfile(0);
    int opened = 0;
    auto cancel = [&](SlotEditor, const char* skin, ButtonSlot& slot) {
        ++opened;
        EXPECT_STREQ(skin, "skin_combo.ini");
        EXPECT_EQ(slot.Function().LabelString(), 19) << "starts from the template";
        // Overwrites the whole copy, so that a write reaching the profile in spite of the cancel
        // would show up in the comparison with the default slot below.
        slot.Bytes().fill(0xEE);
        return QDialog::Rejected;
    };
    EXPECT_FALSE(AssignFunction(p, 1, row::kComboKey, SlotEditor::KeyCombination, cancel));
    EXPECT_EQ(p.Slot(1), DefaultProfile(0).Slot(1));
    auto ok = [](SlotEditor, const char*, ButtonSlot& slot) {
        ButtonFunction f = slot.Function();
        f.SetEventCount(2);
        f.SetEvent(0, 4, true);
        f.SetEvent(1, 4, false);
        slot.SetFunction(f);
        return QDialog::Accepted;
    };
    EXPECT_TRUE(AssignFunction(p, 1, row::kComboKey, SlotEditor::KeyCombination, ok));
    EXPECT_EQ(p.Slot(1).Function().EventCount(), 2);
    // Opening the editor again on a combination starts from that combination.
    auto keep = [](SlotEditor, const char*, ButtonSlot& slot) {
        EXPECT_EQ(slot.Function().EventCount(), 2);
        return QDialog::Rejected;
    };
    AssignFunction(p, 1, row::kComboKey, SlotEditor::KeyCombination, keep);
    // The counter is raised in the cancel lambda alone, so 1 means that the cancelled assignment
    // opened its editor exactly once.
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace vantrel
