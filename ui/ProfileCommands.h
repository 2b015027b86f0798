#pragma once

// What the profile controls on the frame and on every page do: choose a profile, OK, Apply,
// Cancel, Load, Save, Reset and Reset All.

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "core/i18n/ShellText.h"
#include "core/profile/ProfileStore.h"
#include "ui/ProfileApplier.h"
#include "ui/dialogs/SkinMessageBox.h"

namespace vantrel {

class ProfileCommands {
public:
    ProfileCommands(ProfileStore& store, ProfileBank& bank, ProfileApplier& applier,
                    SkinMessageBox& messages, std::filesystem::path skinDir)
        : store_(store),
          bank_(bank),
          applier_(applier),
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

    ProfileStore& store_;
    ProfileBank& bank_;
    ProfileApplier& applier_;
    SkinMessageBox& messages_;
    std::filesystem::path skinDir_;
};

}  // namespace vantrel
