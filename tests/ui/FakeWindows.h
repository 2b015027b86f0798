#pragma once

// Stand-ins for the windows the main window and its pages open, answering as a test says and
// counting what was asked of them.

#include <functional>
#include <optional>

#include "ui/WindowDialogs.h"
#include "ui/pages/PageHost.h"

namespace vantrel::test {

class FakeDialogs final : public WindowDialogs {
public:
    // What the colour dialog answers; nothing is Cancel.
    std::optional<QColor> Colour;
    // What the file dialog answers; empty is Cancel.
    std::function<QString(FileDialogMode)> ProfileFile = [](FileDialogMode) { return QString(); };
    int ColourDialogs = 0;

    std::optional<QColor> ChooseColour(QColor) override {
        ++ColourDialogs;
        return Colour;
    }
    QString ChooseProfileFile(FileDialogMode mode) override { return ProfileFile(mode); }
};

// A page's host: the dialogs above, the left-click notice and the editors as the test says.
class FakePageHost final : public PageHost {
public:
    FakeDialogs Dialogs;
    std::function<void()> ClickRule = [] {};
    std::function<QDialog::DialogCode(SlotEditor, ButtonSlot&)> Editor =
        [](SlotEditor, ButtonSlot&) { return QDialog::Rejected; };
    std::function<void()> Release = [] {};
    int Releases = 0;

    std::optional<QColor> ChooseColour(QColor initial) override {
        return Dialogs.ChooseColour(initial);
    }
    void ShowClickRule() override {
        ClickRule();
        ReleaseMouseState();
    }
    QDialog::DialogCode RunSlotEditor(SlotEditor editor, ButtonSlot& slot) override {
        const auto result = Editor(editor, slot);
        ReleaseMouseState();
        return result;
    }
    void ReleaseMouseState() override {
        ++Releases;
        Release();
    }
};

}  // namespace vantrel::test
