/*
 * Shows a skinned message and waits for the answer. Ask builds the skin, fills in its texts, puts
 * the focus on OK, makes the box modal to the main window and runs a nested event loop in exec().
 * A click reaches HandleClick through the skin's owner interface and ends that loop, after which
 * Ask detaches and destroys the skin. The free functions for building, placing and modality work
 * for other skinned windows as well.
 */
#include "ui/dialogs/SkinMessageBox.h"

#include <QWindow>

#include "core/i18n/LanguageTable.h"
#include "ui/UiText.h"

#include "ui/ControlNames.h"

namespace vantrel {

namespace {

constexpr int kTitleSize = 14, kMessageSize = 12, kDetailSize = 10;
constexpr SkinColour kTitleColour = 0xFF6400;

}  // namespace

// Each axis is decided on its own: a start of 0 or more is an offset, a negative one means centre.
// With the main window at left 100 and 800 wide, a window 300 wide goes to 100 + (800 - 300) / 2 =
// 350; with start.X 40 it goes to 140.
void PlaceOverMainWindow(QWidget& window, const QWidget* mainWindow, SkinPoint start) {
    if (mainWindow == nullptr) {
        return;
    }
    const QRect main = mainWindow->geometry();
    const QSize size = window.size();
    window.move(main.left() + (start.X >= 0 ? start.X : (main.width() - size.width()) / 2),
                main.top() + (start.Y >= 0 ? start.Y : (main.height() - size.height()) / 2));
}

std::unique_ptr<Skin> BuildWindowSkin(QWidget& window, SkinView& view,
                                      const std::filesystem::path& directory,
                                      const std::string& file, SkinOwner& owner,
                                      const QWidget* mainWindow, bool useStartPosition) {
    auto skin = std::make_unique<Skin>(directory, file, &view, owner);
    // Tested before the view learns of the skin, so the view is not left pointing at one destroyed
    // on return. The view keeps whatever skin it had, which the caller has to clear.
    if (skin->Work().isNull()) {
        return nullptr;
    }
    view.SetSkin(skin.get());
    window.setFixedSize(skin->Work().size());
    // Placement follows setFixedSize because centring reads the window's size.
    PlaceOverMainWindow(window, mainWindow,
                        useStartPosition ? skin->StartPosition() : SkinPoint{-1, -1});
    skin->ApplyRegion(kSkinWhite);
    return skin;
}

void MakeModalToMainWindow(QDialog& window, QWidget* mainWindow) {
    window.setWindowModality(Qt::WindowModal);
    if (mainWindow == nullptr) {
        return;
    }
    // A main window never shown has no native window yet; without it as the transient parent
    // the modal window would block nothing, and the main window could open a second one.
    mainWindow->winId();
    window.winId();
    window.windowHandle()->setTransientParent(mainWindow->windowHandle());
}

SkinMessageBox* SkinMessageBox::showing_ = nullptr;

SkinMessageBox::SkinMessageBox(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      view_(new SkinView(this)) {}

SkinMessageBox::~SkinMessageBox() {
    // The view is a child that the base class deletes later, so the skin that points to it goes
    // first.
    skin_.reset();
}

QDialog::DialogCode SkinMessageBox::Ask(const std::filesystem::path& skinDirectory,
                                        const std::string& skinFile, const QString& message,
                                        const QString& title, const QString& detail) {
    skin_.reset();
    skin_ = BuildWindowSkin(*this, *view_, skinDirectory, skinFile, *this, mainWindow_, false);
    if (!skin_) {
        // The previous skin is already destroyed, so the view must drop its pointer to it.
        view_->SetSkin(nullptr);
        return QDialog::Rejected;
    }
    const QString shownTitle = title.isEmpty() ? Ui(UiString::WarningTitle) : title;
    skin_->SetCaptionStyle(control::kMessageTitle, shownTitle,
                           {.Align = CaptionAlign::Centre,
                            .FontSize = kTitleSize,
                            .TextColour = kTitleColour,
                            .IsLabel = true});
    skin_->SetCaptionStyle(control::kMessage, message,
                           {.Align = CaptionAlign::Centre,
                            .FontSize = kMessageSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true,
                            .WordWrap = true});
    skin_->SetCaptionStyle(control::kMessageDetail, detail,
                           {.Align = CaptionAlign::Centre,
                            .FontSize = kDetailSize,
                            .TextColour = kSkinWhite,
                            .IsLabel = true});
    skin_->SetCaptionStyle(
        control::kMessageOk, Ui(UiString::Ok),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite});
    skin_->SetCaptionStyle(
        control::kOk, Ui(UiString::Ok),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite});
    skin_->SetCaptionStyle(
        control::kCancel, Ui(UiString::Cancel),
        {.Align = CaptionAlign::Centre, .FontSize = kButtonFontSize, .TextColour = kSkinWhite});
    skin_->SetAccessibleName(control::kExit, AccessibleCaption(AccessibleText::Close));
    skin_->RedrawAll();
    setWindowTitle(shownTitle);
    // OK is where the keyboard starts: Enter confirms, Esc cancels.
    view_->setFocus(Qt::OtherFocusReason);
    for (const char* ok : {control::kOk, control::kMessageOk}) {
        // A skin may lack either button, hence the null test. If both are there and take focus,
        // kMessageOk wins as the last one tried.
        if (SkinControl* button = skin_->FindButton(ok); button && SkinView::TakesFocus(*button)) {
            view_->SetFocusedControl(button);
        }
    }
    // This creates the native window, so it comes after the size is fixed and before exec() shows
    // the box.
    MakeModalToMainWindow(*this, mainWindow_);
    showing_ = this;
    // Anything other than Accepted counts as Rejected, including Esc. showing_ is set only while
    // this loop runs.
    const auto result = exec() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    showing_ = nullptr;
    // The view lets go of the skin before the skin is destroyed.
    view_->SetSkin(nullptr);
    skin_.reset();
    return result;
}

// accept() and reject() only end the loop; the skin, and with it button, lives until this handler
// has returned to Ask. Clicks on other controls are ignored.
void SkinMessageBox::HandleClick(SkinControl& button) {
    if (button.Name == control::kMessageOk || button.Name == control::kOk) {
        accept();
    } else if (button.Name == control::kCancel || button.Name == control::kExit) {
        reject();
    }
}

}  // namespace vantrel
