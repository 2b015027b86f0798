/*
 * Shows a skinned message and returns kMessageOk or kMessageCancel. SkinMessageBox builds the skin
 * with a handler that leads to OnClick, sets the texts by control name and runs exec(), a nested
 * event loop that OnClick ends through done(). The skin exists only for the length of one call,
 * and the view is detached before it is destroyed. The free functions build and place a skinned
 * window and do not depend on the class.
 */
#include "ui/dialogs/TFormHint.h"

#include "ui/dialogs/AccessibleCaption.h"
#include "core/i18n/LanguageTable.h"

namespace vantrel {

namespace {

// These three are numbers in the language table, looked up through Ui, so the text follows the
// selected language.
constexpr int kTitleString = 61;  // "Warning!"
constexpr int kOkString = 85;
constexpr int kCancelString = 86;
constexpr int kTitleSize = 14, kMessageSize = 12, kDetailSize = 10, kButtonSize = 10;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr int kCentred = 0;

// Takes the length from the string view and does not rely on a terminating zero.
QString Ui(int number) {
    return QString::fromUtf8(GetUiString(number).data(),
                             static_cast<int>(GetUiString(number).size()));
}

}  // namespace

// A negative start centres that axis, while 0 or more is an offset from the main window's corner.
// With the main window at top 50 and 600 high, a window 200 high goes to 50 + (600 - 200) / 2 =
// 250; with start.Y 0 it goes to 50. Without a main window the position is left unchanged.
void PlaceOverMainWindow(QWidget& window, const QWidget* mainWindow, SkinPoint start) {
    if (mainWindow == nullptr) {
        return;
    }
    const QRect main = mainWindow->geometry();
    const QSize size = window.size();
    window.move(main.left() + (start.X >= 0 ? start.X : (main.width() - size.width()) / 2),
                main.top() + (start.Y >= 0 ? start.Y : (main.height() - size.height()) / 2));
}

std::unique_ptr<TSkin> BuildWindowSkin(QWidget& window, SkinView& view,
                                       const std::filesystem::path& directory,
                                       const std::string& file, TSkinEvent handler,
                                       const QWidget* mainWindow, bool useStartPosition) {
    auto skin = std::make_unique<TSkin>(directory, file, &view, std::move(handler));
    // Returning here destroys the new skin before the view has seen it; an older pointer in the
    // view is for the caller to clear.
    if (skin->Work.isNull()) {
        return nullptr;
    }
    view.SetSkin(skin.get());
    // The size has to be fixed before placement, which centres by it.
    window.setFixedSize(skin->Work.size());
    PlaceOverMainWindow(window, mainWindow,
                        useStartPosition ? skin->StartPosition : SkinPoint{-1, -1});
    skin->ApplyRegion(kSkinWhite);
    return skin;
}

TFormHint* TFormHint::showing_ = nullptr;

TFormHint::TFormHint(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      view_(new SkinView(this)) {
    // Makes the box modal to the whole application: while exec() runs, the program's other windows
    // take no input.
    setModal(true);
}

TFormHint::~TFormHint() {
    // The skin goes before the view it draws on, which the base class deletes as a child.
    skin_.reset();
}

int TFormHint::SkinMessageBox(const std::filesystem::path& skinDirectory,
                              const std::string& skinFile, const QString& message,
                              const QString& title, const QString& detail) {
    skin_.reset();
    // The handler captures this, which is sound because the box owns the skin and so outlives it.
    skin_ = BuildWindowSkin(
        *this, *view_, skinDirectory, skinFile, [this](TSkin&, TSkinButton& b) { OnClick(b); },
        mainWindow_, false);
    if (!skin_) {
        // The old skin is gone by now, so the view's pointer must be cleared before returning.
        view_->SetSkin(nullptr);
        return kMessageCancel;
    }
    const QString shownTitle = title.isEmpty() ? Ui(kTitleString) : title;
    skin_->SetCaptionStyle("Caption Title", shownTitle, kCentred, kTitleSize, kTitleColour, true,
                           false, {});
    skin_->SetCaptionStyle("Caption Message", message, kCentred, kMessageSize, kSkinWhite, true,
                           true, {});
    skin_->SetCaptionStyle("Caption Message1", detail, kCentred, kDetailSize, kSkinWhite, true,
                           false, {});
    skin_->SetCaptionStyle("BUTTON_OK1", Ui(kOkString), kCentred, kButtonSize, kSkinWhite, false,
                           false, {});
    skin_->SetCaptionStyle("BUTTON_OK", Ui(kOkString), kCentred, kButtonSize, kSkinWhite, false,
                           false, {});
    skin_->SetCaptionStyle("BUTTON_CANCEL", Ui(kCancelString), kCentred, kButtonSize, kSkinWhite,
                           false, false, {});
    skin_->SetAccessibleName("BUTTON_EXIT", AccessibleCaption(AccessibleText::Close));
    skin_->RedrawAll();
    setWindowTitle(shownTitle);
    // OK is where the keyboard starts: Enter confirms, Esc cancels.
    view_->setFocus(Qt::OtherFocusReason);
    for (const char* ok : {"BUTTON_OK", "BUTTON_OK1"}) {
        // Buttons the skin lacks are skipped; when both can take focus, BUTTON_OK1 ends up with
        // it.
        if (TSkinButton* button = skin_->FindButton(ok); button && SkinView::TakesFocus(*button)) {
            view_->SetFocusedControl(button);
        }
    }
    showing_ = this;
    // Esc ends exec() with QDialog::Rejected, which is 0 and neither of the two constants, so
    // everything but kMessageOk is turned into kMessageCancel.
    const int result = exec() == kMessageOk ? kMessageOk : kMessageCancel;
    showing_ = nullptr;
    // Detach first, destroy second: the view must not keep a pointer to a dead skin.
    view_->SetSkin(nullptr);
    skin_.reset();
    return result;
}

// done() hides the box and makes exec() return the given code; names not listed here leave it
// open.
void TFormHint::OnClick(TSkinButton& button) {
    if (button.Name == "BUTTON_OK1" || button.Name == "BUTTON_OK") {
        done(kMessageOk);
    } else if (button.Name == "BUTTON_CANCEL" || button.Name == "BUTTON_EXIT") {
        done(kMessageCancel);
    }
}

}  // namespace vantrel
