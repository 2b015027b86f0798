#pragma once

// The skinned message window: a question with OK and Cancel, or a notice with OK.

#include <QDialog>
#include <filesystem>
#include <memory>

#include "skin/widgets/SkinView.h"

namespace vantrel {

constexpr int kMessageOk = 1;
constexpr int kMessageCancel = 2;

// Moves a skinned window over the main window: centred on each axis, or at the skin's preferred
// offset from the main window's corner where it gives one.
void PlaceOverMainWindow(QWidget& window, const QWidget* mainWindow, SkinPoint start = {-1, -1});

// Builds a skinned window's skin on its view, sizes the window to the skin, places it over the
// main window (at the skin's preferred offset when asked) and shapes it. Null when the skin has
// no picture.
std::unique_ptr<TSkin> BuildWindowSkin(QWidget& window, SkinView& view,
                                       const std::filesystem::path& directory,
                                       const std::string& file, TSkinEvent handler,
                                       const QWidget* mainWindow, bool useStartPosition);

class TFormHint : public QDialog {
    Q_OBJECT

public:
    explicit TFormHint(QWidget* mainWindow);
    ~TFormHint() override;

    // Shows the message modally over the main window; 1 for OK, 2 for Cancel or close.
    int SkinMessageBox(const std::filesystem::path& skinDirectory, const std::string& skinFile,
                       const QString& message, const QString& title, const QString& detail);

    // The skin of the message being shown, for tests that click it; null between messages.
    TSkin* Skin() const { return skin_.get(); }
    static TFormHint* Showing() { return showing_; }

private:
    void OnClick(TSkinButton& button);

    QWidget* mainWindow_;
    SkinView* view_;
    std::unique_ptr<TSkin> skin_;
    static TFormHint* showing_;
};

}  // namespace vantrel
