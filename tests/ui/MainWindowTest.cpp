// The whole program in process on the emulated mouse: skins from the build, files in a
// temporary home, controls clicked by name.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <optional>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/common/IniFile.h"
#include "core/i18n/LanguageTable.h"
#include "core/macro/MacroEditor.h"
#include "core/macro/MacroLibrary.h"
#include "core/profile/DefaultProfiles.h"
#include "device/emulated/EmulatedBackend.h"
#include "support/EventLoop.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace vantrel {
namespace {

const std::filesystem::path kBuild = VANTREL_BUILD_DIR;
constexpr uint8_t kBatteryReading = 240;
// Long enough for a report from the emulated mouse to reach the frame.
constexpr int kBatteryReportMs = 100;

void Click(Skin& skin, const std::string& name) {
    SkinControl* b = skin.FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    const SkinRect& r = b->MainArea.Rect;
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    skin.HandleMouse(x, y, true, true);
    skin.HandleMouse(x, y, false, true);
}

void ClickAt(Skin& skin, const SkinArea& area) {
    const int x = (area.Rect.Left + area.Rect.Right) / 2,
              y = (area.Rect.Top + area.Rect.Bottom) / 2;
    skin.HandleMouse(x, y, true, true);
    skin.HandleMouse(x, y, false, true);
}

class MainWindowTest : public ::testing::Test {
protected:
    test::TempDir home;
    std::unique_ptr<EmulatedBackend> emulated;
    std::unique_ptr<MainWindow> form;

    void Open(bool showOnArrival = true) {
        SelectLanguageList(0, "");
        AppPaths paths{kBuild, home.Path()};
        AppSettings settings;
        ProfileIndexes indexes;
        LoadSettings(paths.Settings(), settings, indexes);
        emulated = std::make_unique<EmulatedBackend>(static_cast<uint16_t>(settings.VendorId),
                                                     static_cast<uint16_t>(settings.ProductId));
        emulated->SetBatteryOnOpen(kBatteryReading);
        form = std::make_unique<MainWindow>(paths, settings, *emulated,
                                            MainWindowOptions{showOnArrival});
        ASSERT_TRUE(form->Start());
        form->EnableDeviceEvents();
    }
    std::string Setting(const std::string& key) {
        return ReadIniString(home / "config.ini", "Setting", key);
    }
    int Commands() { return emulated->Mouse().State().CommandsReceived; }
};

TEST_F(MainWindowTest, FirstArrivalShowsTheWindowOnTheButtonPage) {
    Open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentPage(), kButtonPage);
    EXPECT_TRUE(form->MainSkin()->IsChecked("Button Page"));
    EXPECT_TRUE(form->MainSkin()->IsChecked("Profile1"));
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn1")->Caption, "Click");
    EXPECT_EQ(form->MainSkin()->FindButton("Language")->Caption, "English");
    EXPECT_EQ(form->MainSkin()->FindButton("BUTTON_APPLY")->Caption, "Apply");
    EXPECT_TRUE(form->ConfigAction()->isEnabled());
    std::filesystem::create_directories(kBuild / "screenshots");
    form->grab().save(QString::fromStdString((kBuild / "screenshots/main-window.png").string()));
}

TEST_F(MainWindowTest, HideKeepsTheWindowInTheTray) {
    Open(false);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Link().IsReceiverConnected());
    form->ShowMainWindow(true, false);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, ProfileRadioSelectsOnEverySkinAndSendsNothing) {
    Open();
    const int before = Commands();
    Click(*form->MainSkin(), "Profile3");
    EXPECT_EQ(form->Bank().Index.Current, 2);
    EXPECT_EQ(form->Bank().Index.Device, 0);
    EXPECT_TRUE(form->MainSkin()->IsChecked("Profile3"));
    EXPECT_FALSE(form->MainSkin()->IsChecked("Profile1"));
    EXPECT_EQ(Commands(), before);
    EXPECT_EQ(Setting("CurrentProfile"), "0");
}

TEST_F(MainWindowTest, ApplyWritesSettingsFilesAndTheMouse) {
    Open();
    Click(*form->MainSkin(), "Profile2");
    form->Bank().Current().SetReportRate(8);
    Click(*form->MainSkin(), "BUTTON_APPLY");
    EXPECT_EQ(Setting("CurrentProfile"), "1");
    for (int i = 1; i <= kProfileCount; ++i) {
        EXPECT_TRUE(
            ParseProfileFile(home / ("config/Default" + std::to_string(i) + ".pro")).has_value());
    }
    EXPECT_EQ(ParseProfileFile(home / "config/Default2.pro")->ReportRate(), 8);
    EXPECT_EQ(Commands(), 14);
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 8);
    EXPECT_TRUE(form->isEnabled()) << "enabled again after the apply";
}

TEST_F(MainWindowTest, TheTrayIgnoresActivationWhileAnApplyRuns) {
    Open();
    QCoreApplication::processEvents();  // the tray icon is made once the loop runs
    ASSERT_NE(form->Tray(), nullptr);
    form->close();
    ASSERT_FALSE(form->isVisible());
    emulated->SetLatencyMs(20);
    bool busyWhenActivated = false;
    QTimer::singleShot(5, form.get(), [this, &busyWhenActivated] {
        busyWhenActivated = !form->isEnabled();
        emit form->Tray()->activated(QSystemTrayIcon::Trigger);
    });
    Click(*form->MainSkin(), "BUTTON_APPLY");
    ASSERT_TRUE(busyWhenActivated) << "the activation came during the apply";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Commands(), 14);
}

TEST_F(MainWindowTest, CancelDropsEditsAndTheNextShowingReloads) {
    Open();
    form->Bank().Current().SetReportRate(8);
    Click(*form->MainSkin(), "BUTTON_CANCEL");
    EXPECT_FALSE(form->isVisible());
    form->ShowMainWindow(true, false);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Bank().Current().ReportRate(), 4);
}

TEST_F(MainWindowTest, ConfirmedResetRewritesDefaultsAndApplies) {
    Open();
    form->Bank().Current().SetReportRate(8);
    form->Bank().Current().SetName(u"Mine");
    const auto confirm = test::AnswerWhenShown(
        SkinMessageBox::Showing, [](SkinMessageBox& box) { Click(*box.ShownSkin(), "BUTTON_OK"); });
    Click(*form->MainSkin(), "Reset");
    EXPECT_EQ(form->Bank().Current(), DefaultProfile(0));
    EXPECT_EQ(ParseProfileFile(home / "config/Default1.pro"), DefaultProfile(0));
    EXPECT_EQ(Commands(), 14);
}

TEST_F(MainWindowTest, CancelledResetChangesNothing) {
    Open();
    form->Bank().Current().SetReportRate(8);
    const auto cancel = test::AnswerWhenShown(SkinMessageBox::Showing, [](SkinMessageBox& box) {
        Click(*box.ShownSkin(), "BUTTON_CANCEL");
    });
    Click(*form->MainSkin(), "Reset All");
    EXPECT_EQ(form->Bank().Current().ReportRate(), 8);
    EXPECT_EQ(Commands(), 0);
}

TEST_F(MainWindowTest, RemovalHidesTheWindowAndDisablesConfig) {
    Open();
    emulated->Unplug();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ConfigAction()->isEnabled());
    form->ShowMainWindow(true, false);
    EXPECT_FALSE(form->isVisible()) << "no window without the receiver";
    emulated->Plug();
    EXPECT_FALSE(form->isVisible()) << "only the first arrival shows it";
    EXPECT_TRUE(form->ConfigAction()->isEnabled());
}

TEST_F(MainWindowTest, LanguageChoiceRecaptionsAndPersists) {
    Open();
    QAction* japanese = form->Languages().actions().at(3);
    EXPECT_EQ(japanese->text(), "日本語");
    japanese->trigger();
    EXPECT_EQ(Setting("Language"), "3");
    EXPECT_EQ(form->MainSkin()->FindButton("Language")->Caption, "日本語");
    EXPECT_EQ(form->MainSkin()->FindButton("BUTTON_OK")->Caption,
              QString::fromUtf8(kJapaneseStrings[85].data(),
                                static_cast<int>(kJapaneseStrings[85].size())));
    SelectLanguageList(0, "");
}

TEST_F(MainWindowTest, LoadAndSaveUseTheChosenFile) {
    Open();
    const QString file = QString::fromStdString((home / "exported.pro").string());
    form->ChooseProfileFile = [&](bool) { return file; };
    Click(*form->MainSkin(), "Save");
    ASSERT_TRUE(ParseProfileFile(home / "exported.pro").has_value());
    Click(*form->MainSkin(), "Profile4");
    Click(*form->MainSkin(), "Load");
    EXPECT_EQ(form->Bank().Current().Name(), u"Default1");
    form->ChooseProfileFile = [](bool) { return QString(); };
    Click(*form->MainSkin(), "Load");  // cancelled: nothing
    EXPECT_EQ(form->Bank().Current().Name(), u"Default1");
}

TEST_F(MainWindowTest, PageTabsBringTheirPageToTheFront) {
    Open();
    Click(*form->MainSkin(), "DPI Page");
    EXPECT_EQ(form->CurrentPage(), kDpiPage);
    EXPECT_TRUE(form->MainSkin()->IsChecked("DPI Page"));
    EXPECT_FALSE(form->MainSkin()->IsChecked("Button Page"));
}

TEST_F(MainWindowTest, BatteryReportsReachTheGaugeAndPicture) {
    Open();
    emulated->SendBattery(240);
    test::Pump(kBatteryReportMs);
    const SkinControl* gauge = form->MainSkin()->FindButton("Battery");
    EXPECT_EQ(gauge->GaugeValue, 240);
    EXPECT_EQ(gauge->Caption, "65%");  // (240 - 212) * 100 / 43
}

TEST_F(MainWindowTest, ExitEndsButCloseOnlyHides) {
    Open();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->QuitRequested());
    form->ShowMainWindow(true, false);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, SteppingACpiSpinMakesThatLevelTheOneInUse) {
    Open();
    Skin& cpi = *form->PageSkin(kDpiPage);
    EXPECT_EQ(cpi.FindButton("DPI4")->Caption, "4000");
    ClickAt(cpi, cpi.FindButton("DPI4")->SpinAreas[1]);  // up arrow
    EXPECT_EQ(form->Bank().Current().Cpi(3).Step, 4);
    EXPECT_EQ(form->Bank().Current().SelectedCpiLevel(), 3);
    EXPECT_EQ(cpi.FindButton("DPI4")->Caption, "7200");
    EXPECT_TRUE(cpi.IsChecked("Mode4"));
    EXPECT_TRUE(cpi.IsChecked("DPICheck4"));
    EXPECT_FALSE(cpi.FindButton("DPICheck4")->Enabled) << "the level in use stays on";
}

TEST_F(MainWindowTest, UncheckingALevelDisablesItsSelector) {
    Open();
    Skin& cpi = *form->PageSkin(kDpiPage);
    Click(cpi, "DPICheck2");
    EXPECT_FALSE(form->Bank().Current().Cpi(1).Enabled);
    EXPECT_FALSE(cpi.FindButton("Mode2")->Enabled);
    EXPECT_FALSE(cpi.FindButton("DPICheck3")->Enabled) << "level 3 is in use";
}

TEST_F(MainWindowTest, LightSliderAndItsRadiosFollowEachOther) {
    Open();
    Skin& cpi = *form->PageSkin(kDpiPage);
    Click(cpi, "LightLv0");
    EXPECT_EQ(form->Bank().Current().LightLevel(), 0);
    EXPECT_EQ(cpi.FindButton("Light")->SliderValue, 0);
    Click(cpi, "BreathSpeed3");
    EXPECT_EQ(form->Bank().Current().BreathSpeed(), 3);
    EXPECT_EQ(cpi.FindButton("Breath Speed")->SliderValue, 3);
}

TEST_F(MainWindowTest, CpiIndicatorSwitchesColourCaptionsAndSwatches) {
    Open();
    Skin& cpi = *form->PageSkin(kDpiPage);
    EXPECT_EQ(cpi.FindButton("DPIColorCaption")->Caption, "PROFILE COLOR");
    EXPECT_EQ(cpi.FindButton("DPIColorMode1")->Caption, "PROFILE1");
    Click(cpi, "BreathLightFunc");
    EXPECT_EQ(form->Settings().DpiIndicator, 1);
    EXPECT_EQ(cpi.FindButton("DPIColorCaption")->Caption, "CPI COLOR");
    EXPECT_EQ(cpi.FindButton("DPIColorMode1")->Caption, "CPI1");
    EXPECT_EQ(cpi.FindButton("DPIColor1")->FillColour, 0x0000FFu) << "level 1 is red";
}

TEST_F(MainWindowTest, ColourDialogStoresLevelsTruncated) {
    Open();
    form->ChooseColour = [](QColor) { return std::optional<QColor>(QColor(227, 113, 28)); };
    Click(*form->PageSkin(kDpiPage), "DPIColor3");
    EXPECT_EQ(form->Bank().Profiles[2].ProfileColor(), (ColourLevels{8, 3, 0}))
        << "with the indicator off the swatch edits profile 3's colour";
    form->ChooseColour = [](QColor) { return std::optional<QColor>(); };
    Click(*form->PageSkin(kDpiPage), "DPIColor3");
    EXPECT_EQ(form->Bank().Profiles[2].ProfileColor(), (ColourLevels{8, 3, 0}));
}

TEST_F(MainWindowTest, UnknownRateCodeShowsAsFiveHundredAndIsSentAsStored) {
    Open();
    form->Bank().Current().SetReportRate(3);
    form->RefreshPages();
    EXPECT_TRUE(form->PageSkin(kAdvPage)->IsChecked("500Hz"));
    Click(*form->MainSkin(), "BUTTON_APPLY");
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 3);
}

TEST_F(MainWindowTest, AdvancedPageEditsRateAndPointerSettings) {
    Open();
    Skin& adv = *form->PageSkin(kAdvPage);
    EXPECT_TRUE(adv.IsChecked("500Hz"));
    Click(adv, "1000Hz");
    EXPECT_EQ(form->Bank().Current().ReportRate(), 8);
    ClickAt(adv, adv.FindButton("Spin Pointer Speed")->SpinAreas[1]);
    EXPECT_EQ(form->Bank().Current().PointerSpeed(), 12);
    EXPECT_EQ(adv.FindButton("Slider Pointer Speed")->SliderValue, 1);
    ClickAt(adv, adv.FindButton("Spin Double Click Speed")->SpinAreas[2]);
    EXPECT_EQ(form->Bank().Current().DoubleClickTime(), 480);
    Click(adv, "Radio one page");
    EXPECT_EQ(form->Bank().Current().WheelOnePage(), 1);
    Click(adv, "Display Pointer Trails");
    EXPECT_EQ(form->Bank().Current().PointerTrailsOn(), 1);
    Click(*form->MainSkin(), "BUTTON_APPLY");
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 8);
}

// New in the macro manager, a name typed, Enter.
void NameNewMacro(MacroWindow& w, const char* name) {
    Click(*w.ShownSkin(), "BUTTON_New");
    w.NameEdit()->setText(name);
    emit w.NameEdit()->returnPressed();
}

class ButtonPageTest : public MainWindowTest {
protected:
    QAction* Item(const char* name) {
        QAction* item = form->Buttons()->Menu().findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // Picks a menu item for button b, as a user would after the menu opened.
    void Pick(int b, const char* item) {
        ASSERT_TRUE(form->Buttons()->OpenMenu(b)) << "menu for button " << b;
        form->Buttons()->OnMenuItem(Item(item));
    }
    // Opens the menu expecting the left-click notice instead; returns the notice's text.
    QString ExpectHint(int b) {
        QString message;
        const auto notice =
            test::AnswerWhenShown(SkinMessageBox::Showing, [&](SkinMessageBox& box) {
                Skin* hint = box.ShownSkin();
                message = hint->FindButton("Caption Message")->Caption;
                Click(*hint, "BUTTON_OK1");
            });
        EXPECT_FALSE(form->Buttons()->OpenMenu(b));
        return message;
    }
    // Runs steps inside the macro window once it is open.
    void InMacroWindow(std::function<void(MacroWindow&)> steps) {
        macroWindow_.emplace(MacroWindow::Showing, std::move(steps));
    }

private:
    std::optional<test::ModalDriver> macroWindow_;
};

TEST_F(ButtonPageTest, TheOnlyLeftClickCannotBeReassigned) {
    Open();
    EXPECT_EQ(ExpectHint(0), "At least one key must be \"click.\"");
}

TEST_F(ButtonPageTest, MovingTheLeftClickFreesTheFirstButton) {
    Open();
    Pick(3, "MouseBtnLeft");
    EXPECT_TRUE(IsClickFunction(form->Bank().Current().Slot(3).Function()));
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn4")->Caption, "Click");
    Pick(0, "Copy");
    EXPECT_EQ(form->Bank().Current().Slot(0).Function().LabelString(), 36);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn1")->Caption, "Copy");
    EXPECT_FALSE(ExpectHint(3).isEmpty()) << "button 4 now holds the only left click";
}

TEST_F(ButtonPageTest, MenuOffersCpiCycleOnlyForTheSixthButton) {
    Open();
    ASSERT_TRUE(form->Buttons()->OpenMenu(1));
    EXPECT_FALSE(Item("DpiCycle")->isVisible());
    EXPECT_FALSE(Item("DpiInc")->isVisible());
    EXPECT_FALSE(Item("FireKey")->isVisible());
    ASSERT_TRUE(form->Buttons()->OpenMenu(5));
    EXPECT_TRUE(Item("DpiCycle")->isVisible());
    EXPECT_EQ(Item("Repeat")->text(), "Redo");
    EXPECT_EQ(Item("Cancel")->text(), "Undo");
    EXPECT_EQ(Item("MacroManagement")->text(), "Macro Manager");
}

TEST_F(ButtonPageTest, PlainRowsAreCopiedWithTheHeadKept) {
    Open();
    ButtonSlot slot = form->Bank().Current().Slot(2);
    slot.SetRepeatCount(7);
    form->Bank().Current().SetSlot(2, slot);
    Pick(2, "Execute");
    const ButtonSlot after = form->Bank().Current().Slot(2);
    EXPECT_EQ(after.Function(), ButtonFunctionTable()[35].Function);
    EXPECT_EQ(after.RepeatCount(), 7);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn3")->Caption, "Run");
}

TEST_F(ButtonPageTest, ComboEditorRecordsModifiersAndTheCapturedKey) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        Click(*w.ShownSkin(), "Ctrl");
        w.OnHookedKey('S', false, false);
        w.OnHookedKey('S', false, true);
        EXPECT_EQ(w.KeyField()->text(), "S");
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(2, "HotKey");
    const ButtonSlot slot = form->Bank().Current().Slot(2);
    EXPECT_EQ(slot.Function().Kind(), FunctionCategory::KeyCombination);
    EXPECT_EQ(slot.Function().EventCount(), 4);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn3")->Caption, "Ctrl+S");
}

TEST_F(ButtonPageTest, CancelledEditorLeavesTheButton) {
    Open();
    InMacroWindow([](MacroWindow& w) { Click(*w.ShownSkin(), "BUTTON_CANCEL"); });
    Pick(2, "KeyboardRepeat");
    EXPECT_EQ(form->Bank().Current().Slot(2), DefaultProfile(0).Slot(2));
}

TEST_F(ButtonPageTest, RepeatedClickEditorTakesButtonAndCount) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        w.ChoiceMenu().actions().at(1)->trigger();  // RB
        w.RepeatField()->setText("3");
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(1, "MouseBtnRepeat");
    const ButtonFunction f = form->Bank().Current().Slot(1).Function();
    EXPECT_EQ(f.EventCount(), 6);
    EXPECT_EQ(f.EventKey(0), key::kMouseRight);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn2")->Caption, "RB Click");
}

TEST_F(ButtonPageTest, MacroManagerCreatesRecordsAndAssignsAMacro) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        Click(*w.ShownSkin(), "BUTTON_New");
        ASSERT_TRUE(w.NameEdit()->isVisible());
        w.NameEdit()->setText("Burst");
        emit w.NameEdit()->returnPressed();
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        EXPECT_TRUE(w.Recording());
        EXPECT_FALSE(w.ShownSkin()->FindButton("BUTTON_OK")->Enabled)
            << "only recording while recording";
        EXPECT_FALSE(w.MacroList()->isEnabled());
        w.OnHookedKey('A', false, false);
        w.OnHookedKey('A', false, false);  // held: auto-repeat is ignored
        w.OnHookedKey('A', false, true);
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        EXPECT_FALSE(w.Recording());
        EXPECT_TRUE(w.ShownSkin()->FindButton("BUTTON_OK")->Enabled);
        EXPECT_EQ(w.EventList()->count(), 2);
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(4, "MacroManagement");
    const ButtonSlot slot = form->Bank().Current().Slot(4);
    EXPECT_EQ(slot.SlotName(), u"Burst");
    EXPECT_EQ(slot.Function().EventCount(), 2);
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn5")->Caption, "Burst");
    const auto saved = ParseMacroFile(home / "config/macro.zef");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Count(), 1);
    EXPECT_EQ(saved->Record(0).Function().EventCount(), 2);
}

TEST_F(ButtonPageTest, EventListMenuInsertsMouseEventsRecordsAfterALineAndDeletes) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Edit");
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        w.OnHookedKey('A', false, false);
        w.OnHookedKey('A', false, true);
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        w.PrepareEventMenu();
        auto action = [&w](const char* name) { return w.EventMenu().findChild<QAction*>(name); };
        EXPECT_EQ(action("LeftClick")->text(), "Click");
        w.EventList()->setCurrentRow(-1);
        action("LeftClick")->trigger();
        ASSERT_EQ(w.EventList()->count(), 2) << "no line chosen: nothing inserted";
        w.EventList()->setCurrentRow(1);
        action("LeftClick")->trigger();
        ASSERT_EQ(w.EventList()->count(), 4);
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("Left")) << "before the chosen line";
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("A"));
        EXPECT_EQ(w.EventList()->currentRow(), 3) << "the chosen line stays chosen";
        w.EventList()->setCurrentRow(0);
        action("StartRecordAfter")->trigger();
        EXPECT_TRUE(w.Recording());
        w.OnHookedKey('B', false, false);
        w.OnHookedKey('B', false, true);
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        ASSERT_EQ(w.EventList()->count(), 6);
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("B")) << "inserted after line 1";
        w.EventList()->setCurrentRow(5);
        action("Delete")->trigger();
        EXPECT_EQ(w.EventList()->count(), 5);
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(4, "MacroManagement");
    const ButtonFunction f = form->Bank().Current().Slot(4).Function();
    ASSERT_EQ(f.EventCount(), 5);
    EXPECT_EQ(f.EventKey(1), 2);  // B
    EXPECT_EQ(f.EventKey(3), key::kMouseLeft);
    EXPECT_TRUE(f.IsPress(3));
}

TEST_F(ButtonPageTest, NamesAreUniqueDeletingAsksAndCancelDiscardsTheLibrary) {
    Open();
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
        const auto confirm = test::AnswerWhenShown(
            SkinMessageBox::Showing,
            [](SkinMessageBox& box) { Click(*box.ShownSkin(), "BUTTON_OK"); });
        Click(*w.ShownSkin(), "BUTTON_Delete");
        EXPECT_EQ(w.MacroList()->count(), 1);
        Click(*w.ShownSkin(), "BUTTON_CANCEL");
    });
    Pick(4, "MacroManagement");
    const auto saved = ParseMacroFile(home / "config/macro.zef");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Count(), 1) << "Cancel writes nothing";
    EXPECT_EQ(saved->Record(0).SlotName(), u"Keep");
}

TEST_F(ButtonPageTest, RecordingNamesKeysAndStopsAtItsLimit) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Keys");
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        w.OnHookedKey(13, false, false);
        w.OnHookedKey(13, true, false);
        w.OnHookedKey(160, false, false);
        w.OnHookedKey(161, false, false);
        EXPECT_TRUE(w.EventList()->item(0)->text().endsWith("Enter"));
        EXPECT_TRUE(w.EventList()->item(1)->text().endsWith("NPAD Enter"));
        EXPECT_TRUE(w.EventList()->item(2)->text().endsWith("L-SHIFT"));
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("R-SHIFT"));
        int lines = 4;
        for (int i = 0; w.Recording() && i < 100; ++i, ++lines) {
            w.OnHookedKey('A' + (i / 2) % 26, false, i % 2 == 1);  // A down, A up, B down...
        }
        EXPECT_FALSE(w.Recording());
        EXPECT_EQ(lines, 39) << "a new macro has the delay on: recording stops at 39 lines";
        // Five presses were never released (both Enters, both Shifts, the last letter): the
        // latest go until the rest have room for their releases.
        EXPECT_EQ(w.EventList()->count(), 38);
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(4, "MacroManagement");
    const ButtonFunction recorded = form->Bank().Current().Slot(4).Function();
    ASSERT_EQ(recorded.EventCount(), 38);
    EXPECT_EQ(recorded.EventKey(1), 108) << "the keypad Enter is kept";
    EXPECT_EQ(recorded.EventKey(2), 1) << "the Shifts, pressed later, went";
    EXPECT_EQ(recorded.EventKey(36), 108) << "the releases, last pressed first";
    EXPECT_EQ(recorded.EventKey(37), 50);
    for (int e = 0; e < recorded.EventCount(); ++e) {
        int released = 0;
        for (int later = e + 1; later < recorded.EventCount(); ++later) {
            released +=
                !recorded.IsPress(later) && recorded.EventKey(later) == recorded.EventKey(e);
        }
        EXPECT_TRUE(!recorded.IsPress(e) || released > 0) << "the press at " << e << " is released";
    }
}

TEST_F(ButtonPageTest, KeysStillHeldWhenRecordingStopsGetTheirReleases) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        NameNewMacro(w, "Held");
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        w.OnHookedKey(0xA0, false, false);  // left Shift down
        w.OnHookedKey('A', false, false);
        w.OnHookedKey('A', false, true);
        Click(*w.ShownSkin(), "BUTTON_Start_Record");  // stop, Shift still down
        ASSERT_EQ(w.EventList()->count(), 4);
        EXPECT_TRUE(w.EventList()->item(3)->text().endsWith("L-SHIFT"));
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    Pick(4, "MacroManagement");
    const ButtonFunction recorded = form->Bank().Current().Slot(4).Function();
    ASSERT_EQ(recorded.EventCount(), 4);
    EXPECT_EQ(recorded.EventKey(3), 129);
    EXPECT_FALSE(recorded.IsPress(3));
}

TEST_F(ButtonPageTest, OkWithoutASelectedMacroSavesTheLibraryButChangesNothing) {
    Open();
    std::filesystem::remove(home / "config/macro.zef");
    InMacroWindow([](MacroWindow& w) { Click(*w.ShownSkin(), "BUTTON_OK"); });
    Pick(4, "MacroManagement");
    EXPECT_EQ(form->Bank().Current().Slot(4), DefaultProfile(0).Slot(4));
    EXPECT_TRUE(ParseMacroFile(home / "config/macro.zef").has_value());
}

TEST_F(ButtonPageTest, AChosenMacroReachesTheMouseAsAChunkedStream) {
    Open();
    MacroEditor library(home / "config/macro.zef");
    library.LoadMacroLibrary(true);
    library.SelectMacro(library.AddMacro());
    library.RenameMacro(0, u"Combo");
    MacroInputs in;
    in.EventLines = {0x17F, 0x103, 0x003, 0x07F};
    ASSERT_TRUE(library.BuildFunction(true, in, true));
    InMacroWindow([](MacroWindow& w) {
        w.ChoiceMenu().actions().at(0)->trigger();
        Click(*w.ShownSkin(), "repeat3");
        Click(*w.ShownSkin(), "BUTTON_OK");
    });
    ButtonSlot slot;
    slot.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
    ASSERT_EQ(form->Buttons()->RunEditor(SlotEditor::MacroSelect, "skin_select_macro.ini", slot),
              1);
    EXPECT_EQ(slot.SlotName(), u"Combo");
    EXPECT_TRUE(slot.RepeatUntilReleased());
    form->Bank().Current().SetSlot(2, slot);
    Click(*form->MainSkin(), "BUTTON_APPLY");
    const auto& button = emulated->Mouse().State().Buttons[2];
    ASSERT_EQ(button.Type, EmulatedButton::Kind::Events);
    EXPECT_EQ(button.Events.size(), 4u);
    EXPECT_EQ(button.Events[0].first, 0x3A) << "left Ctrl's key position";
    EXPECT_TRUE(emulated->Mouse().State().Errors.empty());
}

TEST_F(ButtonPageTest, RecordingNeedsASelectedMacro) {
    Open();
    InMacroWindow([](MacroWindow& w) {
        const auto notice = test::AnswerWhenShown(SkinMessageBox::Showing, [](SkinMessageBox& box) {
            Click(*box.ShownSkin(), "BUTTON_OK1");
        });
        Click(*w.ShownSkin(), "BUTTON_Start_Record");
        EXPECT_FALSE(w.Recording());
        Click(*w.ShownSkin(), "BUTTON_CANCEL");
    });
    Pick(4, "MacroManagement");
    EXPECT_EQ(form->Bank().Current().Slot(4), DefaultProfile(0).Slot(4));
}

TEST(AssignFunction, EditorsWorkOnACopyAndKeepItOnlyOnOk) {
    MouseProfile p = DefaultProfile(0);
    int opened = 0;
    auto cancel = [&](SlotEditor, const char* skin, ButtonSlot& slot) {
        ++opened;
        EXPECT_STREQ(skin, "skin_combo.ini");
        EXPECT_EQ(slot.Function().LabelString(), 19) << "starts from the template";
        slot.Bytes().fill(0xEE);
        return QDialog::Rejected;
    };
    EXPECT_FALSE(AssignFunction(p, 1, row::kComboKey, SlotEditor::Combination, cancel));
    EXPECT_EQ(p.Slot(1), DefaultProfile(0).Slot(1));
    auto ok = [](SlotEditor, const char*, ButtonSlot& slot) {
        ButtonFunction f = slot.Function();
        f.SetEventCount(2);
        f.SetEvent(0, 4, true);
        f.SetEvent(1, 4, false);
        slot.SetFunction(f);
        return QDialog::Accepted;
    };
    EXPECT_TRUE(AssignFunction(p, 1, row::kComboKey, SlotEditor::Combination, ok));
    EXPECT_EQ(p.Slot(1).Function().EventCount(), 2);
    // Opening the editor again on a combination starts from that combination.
    auto keep = [](SlotEditor, const char*, ButtonSlot& slot) {
        EXPECT_EQ(slot.Function().EventCount(), 2);
        return QDialog::Rejected;
    };
    AssignFunction(p, 1, row::kComboKey, SlotEditor::Combination, keep);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace vantrel
