#pragma once

// The platform's own colour and file dialogs over a skinned window. The window is the active
// one again once they close.

#include <QWidget>
#include <filesystem>

#include "ui/WindowDialogs.h"

namespace vantrel {

class PlatformDialogs final : public WindowDialogs {
public:
    // Profile files are looked for in folder first.
    PlatformDialogs(QWidget& window, std::filesystem::path folder)
        : window_(window), folder_(std::move(folder)) {}

    std::optional<QColor> ChooseColour(QColor initial) override;
    QString ChooseProfileFile(FileDialogMode mode) override;

private:
    QWidget& window_;
    std::filesystem::path folder_;
};

}  // namespace vantrel
