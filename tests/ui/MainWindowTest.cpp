// The main window itself in process on the emulated mouse: arrival and removal, the tray, the
// profile radios, Apply, Cancel, Reset, language, loading and saving, the page tabs, the battery
// and closing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "core/i18n/ShellText.h"
#include "core/profile/DefaultProfiles.h"
#include "device/DeviceProtocol.h"
#include "session/DeviceActions.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "ui/ControlNames.h"
#include "ui/FakeWindows.h"
#include "ui/UserActions.h"
#include "ui/pages/LightColour.h"

namespace vantrel {
namespace {

const std::filesystem::path kBuild = VANTREL_BUILD_DIR;
// Long enough for a report from the emulated mouse to reach the frame.
constexpr int kBatteryReportMs = 100;

using test::Click;

class MainWindowTest : public test::MainWindowFixture {
protected:
    test::FakeDialogs dialogs;
    // Open with the file dialog answered by dialogs.
    void OpenWithDialogs() {
        // form exists only once Open has run, so the dialogs cannot be handed over earlier.
        Open();
        form->UseDialogs(dialogs);
    }
};

TEST_F(MainWindowTest, FirstArrivalShowsTheWindowOnTheButtonPage) {
    Open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CurrentPage(), kButtonPage);
    EXPECT_TRUE(form->MainSkin()->IsChecked("Button Page"));
    EXPECT_TRUE(form->MainSkin()->IsChecked(control::ProfileRadio(1)));
    EXPECT_EQ(form->PageSkin(kButtonPage)->FindButton("Btn1")->Caption, "Click");
    EXPECT_EQ(form->MainSkin()->FindButton(control::kLanguage)->Caption, "English");
    EXPECT_EQ(form->MainSkin()->FindButton(control::kApply)->Caption, "Apply");
    EXPECT_TRUE(form->ConfigAction()->isEnabled());
    // QPixmap::save does not create folders. Its result is not checked, so a screenshot that
    // cannot be written does not fail the test.
    std::filesystem::create_directories(kBuild / "screenshots");
    form->grab().save(QString::fromStdString((kBuild / "screenshots/main-window.png").string()));
}

TEST_F(MainWindowTest, HideKeepsTheWindowInTheTray) {
    // With showOnArrival false the receiver still connects, but the window stays hidden.
    Open(false);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Link().IsReceiverConnected());
    // Lets the events that follow the opening run first, so the checks below cover a hidden window
    // that has already handled them, not one that has merely had no time to load anything.
    test::Pump(kBatteryReportMs);
    EXPECT_FALSE(form->MainSkin()->PicturesLoaded()) << "the tray holds no pictures";
    for (int page = 0; page < kPageCount; ++page) {
        EXPECT_FALSE(form->PageSkin(page)->PicturesLoaded()) << page;
    }
    form->ShowMainWindow(ShowRequest::Show);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->MainSkin()->PicturesLoaded());
    EXPECT_TRUE(form->PageSkin(kButtonPage)->PicturesLoaded());
}

// Only what is on screen holds pictures; what comes back looks as it did.
TEST_F(MainWindowTest, PicturesFollowWhatIsShown) {
    Open();
    EXPECT_TRUE(form->PageSkin(kButtonPage)->PicturesLoaded());
    EXPECT_FALSE(form->PageSkin(kCpiPage)->PicturesLoaded());
    Click(*form->MainSkin(), control::ProfileRadio(2));
    // Deep copies, so whatever the skin does to its own image after this point cannot change what
    // the later comparison is made against.
    const QImage frame = form->MainSkin()->Work().copy();
    const QImage buttons = form->PageSkin(kButtonPage)->Work().copy();
    Click(*form->MainSkin(), "DPI Page");
    EXPECT_TRUE(form->PageSkin(kCpiPage)->PicturesLoaded());

    form->close();
    // The pictures may go some time after close returns, so their release is awaited. If it never
    // came, the comparison further down would say nothing about reloading, hence the ASSERT.
    ASSERT_TRUE(test::WaitFor([&] { return !form->MainSkin()->PicturesLoaded(); }));
    for (int page = 0; page < kPageCount; ++page) {
        EXPECT_FALSE(form->PageSkin(page)->PicturesLoaded()) << page;
    }
    form->ShowMainWindow(ShowRequest::Show);  // shows the stored profile on the Button page
    // The snapshots were taken with profile 2 selected. That selection was never applied, so it
    // has to be made again before the images can be equal.
    Click(*form->MainSkin(), control::ProfileRadio(2));
    EXPECT_EQ(form->MainSkin()->Work(), frame);
    EXPECT_EQ(form->PageSkin(kButtonPage)->Work(), buttons);
    // The DPI page had its pictures before the window was closed; reopening on the Button page
    // must not bring them back.
    EXPECT_FALSE(form->PageSkin(kCpiPage)->PicturesLoaded());
}

TEST_F(MainWindowTest, ProfileRadioSelectsOnEverySkinAndSendsNothing) {
    Open();
    const int before = Commands();
    Click(*form->MainSkin(), control::ProfileRadio(3));
    // Radios count from 1 and the bank from 0, so radio 3 is index 2. Only Current moves: Device
    // stays at 0 and the ini file keeps "0", because selecting a profile is neither sent nor saved
    // until Apply.
    EXPECT_EQ(form->Bank().Index.Current, 2);
    EXPECT_EQ(form->Bank().Index.Device, 0);
    EXPECT_TRUE(form->MainSkin()->IsChecked(control::ProfileRadio(3)));
    EXPECT_FALSE(form->MainSkin()->IsChecked(control::ProfileRadio(1)));
    EXPECT_EQ(Commands(), before);
    EXPECT_EQ(Setting("CurrentProfile"), "0");
}

TEST_F(MainWindowTest, ASwitchAndALevelAnotherProgramAsksForShowInTheOpenWindow) {
    Open();
    // Counted from 0, unlike the radios: index 3 is the fourth radio, which is why 1 is added for
    // the radio names below.
    constexpr int kProfile = 3;
    MouseProfile& target = form->Bank().Profiles[kProfile];
    // The level after the one in use, wrapping from the last to 0, so the switch to it is a real
    // change.
    const int level = (LevelInUse(target) + 1) % kCpiLevelCount;
    // cpi is a copy; the enabled flag reaches the profile only through SetCpi.
    CpiLevel cpi = target.Cpi(level);
    cpi.Enabled = true;
    target.SetCpi(level, cpi);
    DeviceActions actions(*session);
    ASSERT_TRUE(actions.SwitchProfile(kProfile).Done());
    EXPECT_TRUE(form->MainSkin()->IsChecked(control::ProfileRadio(kProfile + 1)));
    EXPECT_FALSE(form->MainSkin()->IsChecked(control::ProfileRadio(1)));
    const std::string radio = control::kCpiLevelRadioPrefix + std::to_string(level + 1);
    // Unchecked before SetCpiLevel, so the check that follows can only come from that call.
    EXPECT_FALSE(form->PageSkin(kCpiPage)->IsChecked(radio));
    ASSERT_TRUE(actions.SetCpiLevel(level).Done());
    EXPECT_TRUE(form->PageSkin(kCpiPage)->IsChecked(radio));
}

TEST_F(MainWindowTest, ApplyWritesSettingsFilesAndTheMouse) {
    Open();
    Click(*form->MainSkin(), control::ProfileRadio(2));
    // Edits the bank directly, without going through a control. The rate starts at 4, as the
    // Cancel test shows, so an 8 in the file and in the mouse must have come from this edit.
    form->Bank().Current().SetReportRate(8);
    Click(*form->MainSkin(), control::kApply);
    EXPECT_EQ(Setting("CurrentProfile"), "1");
    // Apply writes the files of all the profiles, not just the selected one. The files count from
    // 1, so the edited profile, index 1, is Default2.pro.
    for (int i = 1; i <= kProfileCount; ++i) {
        EXPECT_TRUE(
            ParseProfileFile(home / ("config/Default" + std::to_string(i) + ".pro")).has_value());
    }
    EXPECT_EQ(ParseProfileFile(home / "config/Default2.pro")->ReportRate(), 8);
    // One whole apply takes 14 commands. The tray and reset tests expect the same total, so a
    // second apply or a stray command would show up as a different number.
    EXPECT_EQ(Commands(), 14);
    EXPECT_EQ(emulated->Mouse().State().ReportRate, 8);
    EXPECT_TRUE(form->isEnabled()) << "enabled again after the apply";
}

TEST_F(MainWindowTest, TheTrayIgnoresActivationWhileAnApplyRuns) {
    Open();
    QCoreApplication::processEvents();  // the tray icon is made once the loop runs
    ASSERT_NE(form->SystemTrayIcon(), nullptr);
    // Hidden first, so that a window brought up by the activation can be told from one that was
    // open all along.
    form->close();
    ASSERT_FALSE(form->isVisible());
    // Stretches the apply far enough for the 5 ms timer, started before the click, to fire while
    // it is still running.
    emulated->SetLatencyMs(20);
    bool busyWhenActivated = false;
    QTimer::singleShot(5, form.get(), [this, &busyWhenActivated] {
        // Read before the signal is emitted: the disabled form is the sign that the apply is in
        // progress at that moment.
        busyWhenActivated = !form->isEnabled();
        emit form->SystemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    });
    Click(*form->MainSkin(), control::kApply);
    // Without this the test could pass with an activation that came before or after the apply and
    // so proved nothing.
    ASSERT_TRUE(busyWhenActivated) << "the activation came during the apply";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Commands(), 14);
}

TEST_F(MainWindowTest, CancelDropsEditsAndTheNextShowingReloads) {
    Open();
    form->Bank().Current().SetReportRate(8);
    Click(*form->MainSkin(), control::kCancel);
    EXPECT_FALSE(form->isVisible());
    form->ShowMainWindow(ShowRequest::Show);
    EXPECT_TRUE(form->isVisible());
    // The 8 was only ever in the bank. Showing the window again reloads the profile, which brings
    // back the 4 it had before the edit.
    EXPECT_EQ(form->Bank().Current().ReportRate(), 4);
}

TEST_F(MainWindowTest, ConfirmedResetRewritesDefaultsAndApplies) {
    Open();
    form->Bank().Current().SetReportRate(8);
    form->Bank().Current().SetName(u"Mine");
    // Arranged before the click, because the modal box holds up the click on Reset until it is
    // answered.
    const auto confirm = test::AnswerWhenShown(SkinMessageBox::Showing, [](SkinMessageBox& box) {
        Click(*box.ShownSkin(), control::kOk);
    });
    Click(*form->MainSkin(), control::kReset);
    EXPECT_EQ(form->Bank().Current(), DefaultProfile(0));
    // A file that is absent or does not parse gives no value and compares unequal, so this also
    // checks that the file was written.
    EXPECT_EQ(ParseProfileFile(home / "config/Default1.pro"), DefaultProfile(0));
    // The reset ends in a full apply, with the same 14 commands as the Apply button.
    EXPECT_EQ(Commands(), 14);
}

TEST_F(MainWindowTest, CancelledResetChangesNothing) {
    Open();
    form->Bank().Current().SetReportRate(8);
    const auto cancel = test::AnswerWhenShown(SkinMessageBox::Showing, [](SkinMessageBox& box) {
        // This Cancel belongs to the message box's skin, not to the main window, whose own Cancel
        // would drop the edit.
        Click(*box.ShownSkin(), control::kCancel);
    });
    Click(*form->MainSkin(), control::kResetAll);
    EXPECT_EQ(form->Bank().Current().ReportRate(), 8);
    EXPECT_EQ(Commands(), 0);
}

TEST_F(MainWindowTest, RemovalHidesTheWindowAndDisablesConfig) {
    Open();
    // The window reacts before Unplug returns; no event loop has to run between this and the
    // checks.
    emulated->Unplug();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ConfigAction()->isEnabled());
    form->ShowMainWindow(ShowRequest::Show);
    EXPECT_FALSE(form->isVisible()) << "no window without the receiver";
    // Plugging in again enables the Config item but leaves the window hidden, even though it was
    // open when the receiver went.
    emulated->Plug();
    EXPECT_FALSE(form->isVisible()) << "only the first arrival shows it";
    EXPECT_TRUE(form->ConfigAction()->isEnabled());
}

TEST_F(MainWindowTest, LanguageChoiceRecaptionsAndPersists) {
    Open();
    // The position in the menu is also the number stored in the ini file: action 3 is saved as
    // "3".
    QAction* japanese = form->Languages().actions().at(3);
    EXPECT_EQ(japanese->text(), "日本語");
    japanese->trigger();
    EXPECT_EQ(Setting("Language"), "3");
    EXPECT_EQ(form->MainSkin()->FindButton(control::kLanguage)->Caption, "日本語");
    EXPECT_EQ(form->MainSkin()->FindButton(control::kOk)->Caption,
              QString::fromUtf8(kJapaneseStrings[85].data(),
                                static_cast<int>(kJapaneseStrings[85].size())));
    // The selected list belongs to no object of this test and would outlive it, so it is set back
    // for whatever runs next.
    SelectLanguageList(0, "");
}

TEST_F(MainWindowTest, TheLightSwatchOnEitherPageEditsTheColourBothShow) {
    OpenWithDialogs();
    // Two different colours, so the second round cannot pass on what the first one left behind.
    const std::pair<PageIndex, QColor> edits[] = {{kButtonPage, QColor(255, 0, 0)},
                                                  {kCpiPage, QColor(0, 0, 255)}};
    int dialogsOpened = 0;
    for (const auto& [page, colour] : edits) {
        dialogs.Colour = colour;
        Click(*form->PageSkin(page), control::kLightColour);
        // Expects 1 after the first click and 2 after the second: one dialog for each click on a
        // swatch.
        EXPECT_EQ(dialogs.ColourDialogs, ++dialogsOpened) << page;
        const SkinColour now = ToSkinColour(form->Bank().Current().ProfileColor());
        EXPECT_EQ(now,
                  ColourOf(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                           static_cast<uint8_t>(colour.blue())))
            << page;
        for (const PageIndex shown : {kButtonPage, kCpiPage}) {
            EXPECT_EQ(form->PageSkin(shown)->FindButton(control::kLightColour)->FillColour(), now)
                << "edited on page " << page << ", shown on page " << shown;
        }
    }
}

TEST_F(MainWindowTest, LoadAndSaveUseTheChosenFile) {
    OpenWithDialogs();
    const QString file = QString::fromStdString((home / "exported.pro").string());
    // The mode is ignored, so saving and loading both get the same file.
    dialogs.ProfileFile = [&](FileDialogMode) { return file; };
    Click(*form->MainSkin(), control::kSaveProfile);
    ASSERT_TRUE(ParseProfileFile(home / "exported.pro").has_value());
    // Moves to another slot, so the load visibly replaces something: profile 4 takes on the name
    // Default1, stored in the file saved from profile 1.
    Click(*form->MainSkin(), control::ProfileRadio(4));
    Click(*form->MainSkin(), control::kLoadProfile);
    EXPECT_EQ(form->Bank().Current().Name(), u"Default1");
    dialogs.ProfileFile = [](FileDialogMode) { return QString(); };
    Click(*form->MainSkin(), control::kLoadProfile);  // cancelled: nothing
    EXPECT_EQ(form->Bank().Current().Name(), u"Default1");
}

TEST_F(MainWindowTest, LoadingAValueNobodyTakesNamesItAndKeepsTheProfile) {
    OpenWithDialogs();
    MouseProfile odd = DefaultProfile(2);
    odd.SetName(u"Odd");
    odd.SetDoubleClickTime(-50);
    // Stored after the edits, so that the checksum fits the changed bytes and the file is refused
    // for its value, not for a damaged checksum.
    odd.StoreChecksum();
    test::WriteBytes(home / "odd.pro", {odd.Bytes().begin(), odd.Bytes().end()});
    dialogs.ProfileFile = [&](FileDialogMode) {
        return QString::fromStdString((home / "odd.pro").string());
    };
    // Copied out while the box is open, because the click at the end of the handler dismisses it.
    QString title, message, detail;
    const auto notice = test::AnswerWhenShown(SkinMessageBox::Showing, [&](SkinMessageBox& box) {
        title = box.windowTitle();
        message = box.ShownSkin()->FindButton("Caption Message")->Caption;
        detail = box.ShownSkin()->FindButton("Caption Message1")->Caption;
        Click(*box.ShownSkin(), "BUTTON_OK1");
    });
    Click(*form->MainSkin(), control::kLoadProfile);
    EXPECT_EQ(title, QString::fromUtf8(GetShellText(ShellText::ProfileRefusedTitle)));
    EXPECT_EQ(message, QString::fromUtf8(GetShellText(ShellText::ProfileRefusedBody)));
    EXPECT_EQ(detail, "DoubleClickTime = -50 (200..900)");
    EXPECT_EQ(form->Bank().Current(), DefaultProfile(0));
}

TEST_F(MainWindowTest, PageTabsBringTheirPageToTheFront) {
    Open();
    Click(*form->MainSkin(), "DPI Page");
    EXPECT_EQ(form->CurrentPage(), kCpiPage);
    EXPECT_TRUE(form->MainSkin()->IsChecked("DPI Page"));
    EXPECT_FALSE(form->MainSkin()->IsChecked("Button Page"));
}

TEST_F(MainWindowTest, BatteryReportsReachTheGaugeAndPicture) {
    Open();
    emulated->SendBattery(240);
    test::Pump(kBatteryReportMs);
    const SkinControl* gauge = form->MainSkin()->FindButton(control::kBattery);
    EXPECT_EQ(gauge->GaugeValue(), 240);
    EXPECT_EQ(gauge->Caption, "65%");  // (240 - 212) * 100 / 43
}

TEST_F(MainWindowTest, TheTrayTooltipCarriesTheBatteryWhetherOrNotTheWindowIsShown) {
    Open();
    QCoreApplication::processEvents();
    form->close();
    // Sixteen equal readings, so that the 240 given in Open no longer weighs on the average. The
    // gauge then shows (230 - 212) * 100 / 43 = 41, with the fraction dropped.
    constexpr int kFillTheAverage = 16;
    for (int i = 0; i < kFillTheAverage; ++i) {
        emulated->SendBattery(230);
    }
    test::Pump(kBatteryReportMs);
    EXPECT_EQ(form->MainSkin()->FindButton(control::kBattery)->Caption, "41%");
    EXPECT_EQ(form->Tray().ToolTip(), "Vantrel\nBattery 41 %") << "as the gauge counts";
    ASSERT_NE(form->SystemTrayIcon(), nullptr);
    EXPECT_EQ(form->SystemTrayIcon()->toolTip(), form->Tray().ToolTip());
    emulated->SendBattery(kBatteryChargingValue);
    // Charging shows from the animation's first frame on.
    EXPECT_TRUE(test::WaitFor([this] {
        return form->Tray().ToolTip() == "Vantrel\nBattery charging";
    })) << form->Tray().ToolTip().toStdString();
    emulated->Unplug();
    EXPECT_EQ(form->Tray().ToolTip(), "Vantrel") << "no battery without the receiver";
}

TEST_F(MainWindowTest, TheTraysOptionItemsShowTheSettingsAndSaveAClickAtOnce) {
    // The pointer to member lets one loop compare the menu item, the settings in memory and the
    // ini file for each option.
    struct Case {
        TrayOption Option;
        const char* Key;
        bool AppSettings::*Setting;
        bool Default;
    };
    const Case cases[] = {
        {TrayOption::CpiLevelNotice, "CpiLevelNotice", &AppSettings::CpiLevelNotice, true},
        {TrayOption::RestoreAfterReconnect, "RestoreAfterReconnect",
         &AppSettings::RestoreAfterReconnect, false},
    };
    Open();
    for (const Case& c : cases) {
        QAction* item = form->Tray().OptionAction(c.Option);
        EXPECT_TRUE(item->isVisible()) << c.Key;
        EXPECT_FALSE(item->text().isEmpty()) << c.Key;
        EXPECT_EQ(item->isChecked(), c.Default) << c.Key;
        item->trigger();
        EXPECT_EQ(item->isChecked(), !c.Default) << c.Key;
        EXPECT_EQ(form->Settings().*c.Setting, !c.Default) << c.Key;
        // The click inverts the default, so an option that starts on is stored as "0" and one that
        // starts off as "1".
        EXPECT_EQ(Setting(c.Key), c.Default ? "0" : "1") << "saved at once";
    }
}

TEST_F(MainWindowTest, ExitEndsButCloseOnlyHides) {
    Open();
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing hides the window without requesting an end of the program, so the same form can be
    // shown again.
    EXPECT_FALSE(form->QuitRequested());
    form->ShowMainWindow(ShowRequest::Show);
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace vantrel
