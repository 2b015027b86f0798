#pragma once

// What the profile controls on the frame and on every page do: choose a profile, OK, Apply,
// Cancel, Load, Save, Reset and Reset All.

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "core/i18n/ShellText.h"
#include "session/Session.h"
#include "ui/dialogs/SkinMessageBox.h"

namespace vantrel {

class ProfileCommands {
public:
    ProfileCommands(Session& session, SkinMessageBox& messages, std::filesystem::path skinDir)
        : session_(session),
          store_(session.Store()),
          bank_(session.Bank()),
          messages_(messages),
          skinDir_(std::move(skinDir)) {}

    // Chooses a profile file to load (save false) or save to; empty when cancelled.
    std::function<QString(bool save)> ChooseFile;
    std::function<void()> RefreshPages;
    std::function<void()> ReleaseSkins;
    std::function<void()> CloseWindow;

    // True when the control is one of the profile controls; it has then been handled.
    bool Handle(const std::string& control);
    void Apply();

private:
    void LoadProfileFile();
    void SaveProfileFile();
    void ConfirmReset(bool all);
    // A notice about a profile file; the skins forget their pointer state after it.
    void Tell(ShellText title, const QString& message, const QString& detail);
    void TellNotSaved(ShellText body, const std::string& failure);
    void TellRefused(const FieldProblem& problem);

    Session& session_;
    ProfileStore& store_;
    ProfileBank& bank_;
    SkinMessageBox& messages_;
    std::filesystem::path skinDir_;
};

}  // namespace vantrel
