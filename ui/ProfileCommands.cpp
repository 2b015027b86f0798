#include "ui/ProfileCommands.h"

#include <QFileInfo>

#include "core/common/FileIo.h"
#include "core/i18n/ShellText.h"
#include "core/profile/DefaultProfiles.h"
#include "ui/UiText.h"
#include "ui/pages/CommonControls.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {
constexpr const char* kProfileSuffix = ".pro";
}  // namespace

bool ProfileCommands::Handle(const std::string& control) {
    for (int i = 1; i <= kProfileCount; ++i) {
        if (control == control::ProfileRadio(i)) {
            store_.SelectProfile(i - 1);
            return true;
        }
    }
    if (control == control::kOk) {
        Apply();
        CloseWindow();
    } else if (control == control::kApply) {
        Apply();
    } else if (control == control::kCancel) {
        CloseWindow();
    } else if (control == control::kLoadProfile) {
        LoadProfileFile();
    } else if (control == control::kSaveProfile) {
        SaveProfileFile();
    } else if (control == control::kReset || control == control::kResetAll) {
        ConfirmReset(control == control::kResetAll);
    } else {
        return false;
    }
    return true;
}

void ProfileCommands::Apply() {
    // A failed apply stays silent in the window: the mouse keeps what it took, the link logs it.
    static_cast<void>(session_.ApplyProfile(DeviceProfileUpdate::MakeCurrent));
    // A file that could not be written is told: the user believes the profile kept.
    if (const std::string failure = store_.SaveFailure(); !failure.empty()) {
        TellNotSaved(ShellText::AppliedNotSavedBody, failure);
    }
}

void ProfileCommands::Tell(ShellText title, const QString& message, const QString& detail) {
    messages_.Ask(skinDir_, kNoticeSkin, message, QString::fromUtf8(GetShellText(title)), detail);
    ReleaseSkins();
}

void ProfileCommands::TellNotSaved(ShellText body, const std::string& failure) {
    Tell(ShellText::NotSavedTitle,
         QString::fromUtf8(GetShellText(body)).arg(QString::fromStdString(failure)), {});
}

void ProfileCommands::LoadProfileFile() {
    const QString file = ChooseFile(false);
    if (file.isEmpty()) {
        return;
    }
    const ImportResult imported = store_.ImportProfile(file.toStdString());
    if (imported) {
        RefreshPages();
    } else if (imported.Refused) {
        // A file that is no profile stays unmentioned; one with a bad value says which.
        TellRefused(*imported.Refused);
    }
}

// The detail is the field as the record names it, its value and what it may hold: the same in
// every language.
void ProfileCommands::TellRefused(const FieldProblem& problem) {
    const QString detail = QString("%1 = %2 (%3)")
                               .arg(QString::fromStdString(problem.Field))
                               .arg(problem.Value)
                               .arg(QString::fromStdString(problem.Allowed));
    Tell(ShellText::ProfileRefusedTitle,
         QString::fromUtf8(GetShellText(ShellText::ProfileRefusedBody)), detail);
}

void ProfileCommands::SaveProfileFile() {
    QString file = ChooseFile(true);
    if (file.isEmpty()) {
        return;
    }
    // A name typed without a suffix gets the one the Load dialog looks for.
    if (QFileInfo(file).suffix().isEmpty()) {
        file += kProfileSuffix;
    }
    std::error_code error;
    if (!store_.ExportProfile(file.toStdString(), error)) {
        TellNotSaved(ShellText::ExportFailedBody, WriteFailureText(file.toStdString(), error));
    }
}

void ProfileCommands::ConfirmReset(bool all) {
    const auto result = messages_.Ask(
        skinDir_, kQuestionSkin, Ui(all ? UiString::ResetAllMessage : UiString::ResetMessage),
        Ui(all ? UiString::ResetAllTitle : UiString::ResetTitle), Ui(UiString::ResetAdvice));
    ReleaseSkins();
    if (result != QDialog::Accepted) {
        return;
    }
    BuildDefaultProfiles(bank_, all ? kAllProfiles : bank_.Index.Current);
    RefreshPages();
    Apply();
}

}  // namespace vantrel
