#include "ui/ProfileControls.h"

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

bool ProfileControls::Handle(const std::string& control) {
    const std::vector<std::string>& radios = ProfileRadios();
    for (int i = 0; i < kProfileCount; ++i) {
        if (control == radios[i]) {
            store_.SelectProfile(i);
            return true;
        }
    }
    if (control == control::kOk) {
        Apply();
        host_.CloseWindow();
    } else if (control == control::kApply) {
        Apply();
    } else if (control == control::kCancel) {
        host_.CloseWindow();
    } else if (control == control::kLoadProfile) {
        LoadProfileFile();
    } else if (control == control::kSaveProfile) {
        SaveProfileFile();
    } else if (control == control::kReset || control == control::kResetAll) {
        ConfirmReset(control == control::kResetAll ? ResetScope::All : ResetScope::Current);
    } else {
        return false;
    }
    return true;
}

void ProfileControls::Apply() {
    // A failed apply stays silent in the window: the mouse keeps what it took, the link logs it.
    static_cast<void>(session_.ApplyProfile(DeviceProfileUpdate::MakeCurrent));
    // A file that could not be written is told: the user believes the profile kept.
    if (const std::string failure = store_.SaveFailure(); !failure.empty()) {
        TellNotSaved(ShellText::AppliedNotSavedBody, failure);
    }
}

void ProfileControls::Tell(ShellText title, const QString& message, const QString& detail) {
    messages_.Ask(skinDir_, kNoticeSkin, message, QString::fromUtf8(GetShellText(title)), detail);
    host_.ReleaseMouseState();
}

void ProfileControls::TellNotSaved(ShellText body, const std::string& failure) {
    Tell(ShellText::NotSavedTitle,
         QString::fromUtf8(GetShellText(body)).arg(QString::fromStdString(failure)), {});
}

void ProfileControls::LoadProfileFile() {
    const QString file = host_.ChooseProfileFile(FileDialogMode::Open);
    if (file.isEmpty()) {
        return;
    }
    const ImportResult imported = store_.ImportProfile(file.toStdString());
    if (imported) {
        host_.RefreshPages();
    } else if (imported.Refused) {
        // A file that is no profile stays unmentioned; one with a bad value says which.
        TellRefused(*imported.Refused);
    }
}

// The detail is the field as the record names it, its value and what it may hold: the same in
// every language.
void ProfileControls::TellRefused(const FieldProblem& problem) {
    const QString detail = QString("%1 = %2 (%3)")
                               .arg(QString::fromStdString(problem.Field))
                               .arg(problem.Value)
                               .arg(QString::fromStdString(problem.Allowed));
    Tell(ShellText::ProfileRefusedTitle,
         QString::fromUtf8(GetShellText(ShellText::ProfileRefusedBody)), detail);
}

void ProfileControls::SaveProfileFile() {
    QString file = host_.ChooseProfileFile(FileDialogMode::Save);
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

void ProfileControls::ConfirmReset(ResetScope scope) {
    const bool all = scope == ResetScope::All;
    const auto result = messages_.Ask(
        skinDir_, kQuestionSkin, Ui(all ? UiString::ResetAllMessage : UiString::ResetMessage),
        Ui(all ? UiString::ResetAllTitle : UiString::ResetTitle), Ui(UiString::ResetAdvice));
    host_.ReleaseMouseState();
    if (result != QDialog::Accepted) {
        return;
    }
    BuildDefaultProfiles(bank_, all ? kAllProfiles : bank_.Index.Current);
    host_.RefreshPages();
    Apply();
}

}  // namespace vantrel
