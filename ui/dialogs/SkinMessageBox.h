#pragma once

// The skinned message window: a question with OK and Cancel, or a notice with OK.

#include <QDialog>
#include <filesystem>
#include <memory>

#include "skin/widgets/SkinView.h"

namespace vantrel {

// Moves a skinned window over the main window: centred on each axis, or at the skin's preferred
// offset from the main window's corner where it gives one.
void PlaceOverMainWindow(QWidget& window, const QWidget* mainWindow, SkinPoint start = {-1, -1});

// Builds a skinned window's skin on its view, sizes the window to the skin, places it over the
// main window (at the skin's preferred offset when asked) and shapes it. Null when the skin has
// no picture.
std::unique_ptr<Skin> BuildWindowSkin(QWidget& window, SkinView& view,
                                      const std::filesystem::path& directory,
                                      const std::string& file, SkinOwner& owner,
                                      const QWidget* mainWindow, bool useStartPosition);

// Makes window modal to the main window alone, just before it is shown. Modal to the whole
// program it would also block the tray icon, a window of its own on X11, and with it Exit.
void MakeModalToMainWindow(QDialog& window, QWidget* mainWindow);

// The message box's two skins: a question with OK and Cancel, and a notice with OK only.
inline constexpr const char* kQuestionSkin = "skin_message.ini";
inline constexpr const char* kNoticeSkin = "skin_message_hint.ini";

class SkinMessageBox : public QDialog, private SkinOwner {
    Q_OBJECT

public:
    explicit SkinMessageBox(QWidget* mainWindow);
    ~SkinMessageBox() override;

    // Shows the message modally over the main window: Accepted for OK, Rejected for Cancel or
    // close.
    QDialog::DialogCode Ask(const std::filesystem::path& skinDirectory, const std::string& skinFile,
                            const QString& message, const QString& title, const QString& detail);

    // The skin of the message being shown, for tests that click it; null between messages.
    Skin* ShownSkin() const { return skin_.get(); }
    static SkinMessageBox* Showing() { return showing_; }

private:
    void HandleClick(SkinControl& button);
    void HandleControlEvent(Skin&, SkinControl& control) override { HandleClick(control); }

    QWidget* mainWindow_;
    SkinView* view_;
    std::unique_ptr<Skin> skin_;
    static SkinMessageBox* showing_;
};

}  // namespace vantrel
