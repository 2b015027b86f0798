#pragma once

// What the profile controls on the frame and on every page do: choose a profile, OK, Apply,
// Cancel, Load, Save, Reset and Reset All.

#include <QString>
#include <filesystem>
#include <string>

#include "core/i18n/ShellText.h"
#include "session/Session.h"
#include "ui/WindowDialogs.h"
#include "ui/dialogs/SkinMessageBox.h"

namespace vantrel {

// What the profile controls ask of the window they sit on.
class ProfileControlsHost {
public:
    // A profile file to load (Open) or to save to (Save); empty when cancelled.
    virtual QString ChooseProfileFile(FileDialogMode mode) = 0;
    virtual void RefreshPages() = 0;
    // A message box closed: every skin forgets the pressed state it had.
    virtual void ReleaseMouseState() = 0;
    virtual void CloseWindow() = 0;

protected:
    ~ProfileControlsHost() = default;
};

// Which profiles Reset puts back to the factory's.
enum class ResetScope { Current, All };

class ProfileControls {
public:
    ProfileControls(Session& session, SkinMessageBox& messages, std::filesystem::path skinDir,
                    ProfileControlsHost& host)
        : session_(session),
          store_(session.Store()),
          bank_(session.Bank()),
          messages_(messages),
          skinDir_(std::move(skinDir)),
          host_(host) {}

    // True when the control is one of the profile controls; it has then been handled.
    bool Handle(const std::string& control);
    void Apply();

private:
    void LoadProfileFile();
    void SaveProfileFile();
    void ConfirmReset(ResetScope scope);
    // A notice about a profile file; the skins forget their pointer state after it.
    void Tell(ShellText title, const QString& message, const QString& detail);
    void TellNotSaved(ShellText body, const std::string& failure);
    void TellRefused(const FieldProblem& problem);

    Session& session_;
    ProfileStore& store_;
    ProfileBank& bank_;
    SkinMessageBox& messages_;
    std::filesystem::path skinDir_;
    ProfileControlsHost& host_;
};

}  // namespace vantrel
