#pragma once

// The dialogs the main window opens that are not skinned: the colour and the file dialog. Tests
// put a fake in place of the platform's own.

#include <QColor>
#include <QString>
#include <optional>

namespace vantrel {

enum class FileDialogMode { Open, Save };

class WindowDialogs {
public:
    virtual ~WindowDialogs() = default;

    // Nothing when cancelled.
    virtual std::optional<QColor> ChooseColour(QColor initial) = 0;
    // A profile file to load (Open) or to save to (Save); empty when cancelled.
    virtual QString ChooseProfileFile(FileDialogMode mode) = 0;
};

}  // namespace vantrel
