#include "ui/dialogs/SkinMessageBox.h"

#include "core/i18n/LanguageTable.h"
#include "ui/dialogs/AccessibleCaption.h"

namespace vantrel {

namespace {

constexpr int kTitleString = 61;  // "Warning!"
constexpr int kOkString = 85;
constexpr int kCancelString = 86;
constexpr int kTitleSize = 14, kMessageSize = 12, kDetailSize = 10, kButtonSize = 10;
constexpr SkinColour kTitleColour = 0xFF6400;
constexpr int kCentred = 0;

QString Ui(int number) {
    return QString::fromUtf8(GetUiString(number).data(),
                             static_cast<int>(GetUiString(number).size()));
}

}  // namespace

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
                                      const std::string& file, SkinEventHandler handler,
                                      const QWidget* mainWindow, bool useStartPosition) {
    auto skin = std::make_unique<Skin>(directory, file, &view, std::move(handler));
    if (skin->Work.isNull()) {
        return nullptr;
    }
    view.SetSkin(skin.get());
    window.setFixedSize(skin->Work.size());
    PlaceOverMainWindow(window, mainWindow,
                        useStartPosition ? skin->StartPosition : SkinPoint{-1, -1});
    skin->ApplyRegion(kSkinWhite);
    return skin;
}

SkinMessageBox* SkinMessageBox::showing_ = nullptr;

SkinMessageBox::SkinMessageBox(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      mainWindow_(mainWindow),
      view_(new SkinView(this)) {
    setModal(true);
}

SkinMessageBox::~SkinMessageBox() {
    skin_.reset();
}

QDialog::DialogCode SkinMessageBox::Ask(const std::filesystem::path& skinDirectory,
                                        const std::string& skinFile, const QString& message,
                                        const QString& title, const QString& detail) {
    skin_.reset();
    skin_ = BuildWindowSkin(
        *this, *view_, skinDirectory, skinFile, [this](Skin&, SkinControl& b) { OnClick(b); },
        mainWindow_, false);
    if (!skin_) {
        view_->SetSkin(nullptr);
        return QDialog::Rejected;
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
        if (SkinControl* button = skin_->FindButton(ok); button && SkinView::TakesFocus(*button)) {
            view_->SetFocusedControl(button);
        }
    }
    showing_ = this;
    const auto result = exec() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    showing_ = nullptr;
    view_->SetSkin(nullptr);
    skin_.reset();
    return result;
}

void SkinMessageBox::OnClick(SkinControl& button) {
    if (button.Name == "BUTTON_OK1" || button.Name == "BUTTON_OK") {
        accept();
    } else if (button.Name == "BUTTON_CANCEL" || button.Name == "BUTTON_EXIT") {
        reject();
    }
}

}  // namespace vantrel
