#pragma once

// Every skinned surface the program shows, in the language selected, each in every state that
// changes its captions: the frame and the four pages (the CPI page with colours per level and
// per profile, the button fields with every function of the catalogue), the message box with
// each message the program asks, and the macro window in each of its modes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "core/buttons/ButtonFunctionTable.h"
#include "core/i18n/LanguageTable.h"
#include "core/i18n/ShellText.h"
#include "core/macro/KeyNameTable.h"
#include "core/macro/MacroEditor.h"
#include "support/ModalDriver.h"
#include "ui/ControlNames.h"
#include "ui/MainWindow.h"
#include "ui/UiText.h"
#include "ui/UserActions.h"

namespace vantrel::test {

inline constexpr UiLanguage kFiveLanguages[] = {UiLanguage::English, UiLanguage::ChineseSimplified,
                                                UiLanguage::ChineseTraditional,
                                                UiLanguage::Japanese, UiLanguage::Russian};

// A test's name for a language.
inline std::string LanguageName(const ::testing::TestParamInfo<UiLanguage>& info) {
    constexpr const char* kNames[] = {"English", "ChineseSimplified", "ChineseTraditional",
                                      "Japanese", "Russian"};
    return kNames[static_cast<int>(info.param)];
}

// surface: which window and state, for messages; view: the view showing the skin.
using SurfaceVisitor =
    std::function<void(const std::string& surface, Skin& skin, const SkinView& view)>;

inline const SkinView& ViewOf(const QWidget& window, const Skin& skin) {
    for (const SkinView* view : window.findChildren<SkinView*>()) {
        if (view->ShownSkin() == &skin) {
            return *view;
        }
    }
    throw std::logic_error("no view shows the skin");
}

class SkinnedWindowTour {
public:
    SkinnedWindowTour(MainWindow& form, SurfaceVisitor visit)
        : form_(form), visit_(std::move(visit)) {}

    // What the messages show of the system and the files rather than of the language: a
    // device, a file with the system's reason, a refused field.
    static QStringList UserData() {
        return {"/dev/hidraw12",
                "/home/someone/.config/vantrel/config/Default2.pro: " +
                    QString::fromUtf8(std::strerror(EACCES)),
                "DoubleClickTime = -50 (200..900)"};
    }

    void Run() {
        MainWindowSurfaces();
        MessageBoxes();
        MacroWindows();
    }

private:
    static constexpr const char* kPageNames[kPageCount] = {"Home page", "Button page",
                                                           "Advanced page", "CPI page"};
    static constexpr const char* kIndicator = "BreathLightFunc";

    void Visit(const std::string& surface, Skin& skin, const QWidget& window) {
        // Pages out of view keep no pictures; the measure needs them.
        if (!skin.PicturesLoaded()) {
            skin.LoadPictures();
        }
        visit_(surface, skin, ViewOf(window, skin));
    }

    void MainWindowSurfaces() {
        Visit("frame", *form_.MainSkin(), form_);
        for (int page = 0; page < kPageCount; ++page) {
            Visit(kPageNames[page], *form_.PageSkin(page), form_);
        }
        // The CPI page names its colours by level or by profile.
        Skin& cpi = *form_.PageSkin(kCpiPage);
        Click(cpi, kIndicator);
        Visit("CPI page, the other colour mode", cpi, form_);
        Click(cpi, kIndicator);
        ButtonFields();
    }

    void ButtonFields() {
        MouseProfile& profile = form_.Bank().Current();
        const MouseProfile kept = profile;
        std::vector<ButtonSlot> functions;
        for (const CatalogueRow& row : ButtonFunctionTable()) {
            ButtonSlot slot;
            slot.SetFunction(row.Function);
            functions.push_back(slot);
        }
        functions.push_back(LongestCombination());
        functions.push_back(LongestMacroName());
        for (const ButtonSlot& slot : functions) {
            for (int b = 0; b < kButtonCount; ++b) {
                profile.SetSlot(b, slot);
            }
            form_.Buttons()->RefreshButtonCaptions();
            Visit("Button page, every field " + SlotCaption(slot).toStdString(),
                  *form_.PageSkin(kButtonPage), form_);
        }
        profile = kept;
        form_.Buttons()->RefreshButtonCaptions();
    }

    // The four modifiers and the key with the longest name.
    static ButtonSlot LongestCombination() {
        constexpr int kKeyIndexes = 256;
        MacroInputs inputs;
        inputs.Modifiers.fill(true);
        for (int k = 1; k < kKeyIndexes; ++k) {
            if (KeyIndexName(k).size() > KeyIndexName(inputs.CapturedKey).size()) {
                inputs.CapturedKey = static_cast<KeyIndex>(k);
            }
        }
        MacroEditor editor({});
        for (const CatalogueRow& row : ButtonFunctionTable()) {
            if (row.Function.Kind() == FunctionCategory::KeyCombination) {
                editor.WorkingSlot.SetFunction(row.Function);
            }
        }
        EXPECT_TRUE(editor.BuildFunction(true, inputs, false));
        return editor.WorkingSlot;
    }

    // A macro named as long as a name may be, in wide letters.
    static ButtonSlot LongestMacroName() {
        ButtonSlot slot;
        slot.SetFunction(ButtonFunctionTable()[row::kMacro].Function);
        slot.SetSlotName(std::u16string(ButtonSlot::kNameMaxUnits, u'W'));
        return slot;
    }

    void MessageBoxes() {
        struct Message {
            const char* Skin;
            QString Text, Title, Detail;
        };
        auto shell = [](ShellText text) { return QString::fromUtf8(GetShellText(text)); };
        const QStringList data = UserData();
        const QString &device = data[0], &unwritable = data[1], &refused = data[2];
        const Message messages[] = {
            {kQuestionSkin, Ui(UiString::ResetMessage), Ui(UiString::ResetTitle),
             Ui(UiString::ResetAdvice)},
            {kQuestionSkin, Ui(UiString::ResetAllMessage), Ui(UiString::ResetAllTitle),
             Ui(UiString::ResetAdvice)},
            {kQuestionSkin, Ui(UiString::ConfirmDeleteMacro), {}, {}},
            {kNoticeSkin, Ui(UiString::SelectMacroFirst), {}, {}},
            {kNoticeSkin, Ui(UiString::ClickRule), {}, {}},
            {kNoticeSkin,
             shell(ShellText::ReceiverDeniedBody).arg(device, shell(ShellText::DeniedWithoutRule)),
             shell(ShellText::ReceiverDeniedTitle),
             {}},
            {kNoticeSkin,
             shell(ShellText::ReceiverDeniedBody)
                 .arg(device, shell(ShellText::DeniedWithoutSeatSession)),
             shell(ShellText::ReceiverDeniedTitle),
             {}},
            {kNoticeSkin,
             shell(ShellText::AppliedNotSavedBody).arg(unwritable),
             shell(ShellText::NotSavedTitle),
             {}},
            {kNoticeSkin,
             shell(ShellText::ExportFailedBody).arg(unwritable),
             shell(ShellText::NotSavedTitle),
             {}},
            {kNoticeSkin, shell(ShellText::ProfileRefusedBody),
             shell(ShellText::ProfileRefusedTitle), refused},
        };
        for (const Message& m : messages) {
            auto answer = AnswerWhenShown(SkinMessageBox::Showing, [&](SkinMessageBox& box) {
                Visit(std::string("message box ") + m.Skin + ": " + m.Text.toStdString(),
                      *box.ShownSkin(), box);
                box.reject();
            });
            form_.Messages().Ask(form_.Paths().DataDir / "skins", m.Skin, m.Text, m.Title,
                                 m.Detail);
        }
    }

    void MacroWindows() {
        const SlotEditor modes[] = {SlotEditor::KeyCombination, SlotEditor::RepeatedClick,
                                    SlotEditor::RepeatedKey, SlotEditor::MacroManager,
                                    SlotEditor::MacroSelect};
        for (const SlotEditor mode : modes) {
            const std::string surface = std::string("macro window ") + EditorSkin(mode);
            auto answer = AnswerWhenShown(MacroWindow::Showing, [&](MacroWindow& w) {
                Visit(surface, *w.ShownSkin(), w);
                // The choices and the recording state each bring their own captions.
                for (QAction* choice : w.ChoiceMenu().actions()) {
                    choice->trigger();
                    Visit(surface + ", " + choice->text().toStdString(), *w.ShownSkin(), w);
                }
                if (mode == SlotEditor::MacroManager) {
                    w.SetRecording(true, RecordingEffect::ShowOnly);
                    Visit(surface + ", recording", *w.ShownSkin(), w);
                    w.SetRecording(false, RecordingEffect::ShowOnly);
                }
                w.reject();
            });
            ButtonSlot slot = form_.Bank().Current().Slot(0);
            form_.Buttons()->RunEditor(mode, slot);
        }
    }

    MainWindow& form_;
    SurfaceVisitor visit_;
};

}  // namespace vantrel::test
