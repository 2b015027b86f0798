/*
 * A frameless dialog of fixed size with two length-limited text fields, laid out by constants and
 * both hidden at first.
 */
#include "ui/dialogs/EditWindow.h"

namespace vantrel {

namespace {
constexpr int kWidth = 190, kHeight = 191;
constexpr int kFieldLeft = 8, kNameTop = 120, kPathTop = 152, kFieldWidth = 121, kFieldHeight = 21;
}  // namespace

EditWindow::EditWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      name_(new QLineEdit(this)),
      exeName_(new QLineEdit(this)) {
    setFixedSize(kWidth, kHeight);
    for (QLineEdit* edit : {name_, exeName_}) {
        edit->setFrame(false);
        // An explicitly hidden child stays hidden when its parent is shown, so a field appears
        // only after its own show().
        edit->hide();
    }
    name_->setGeometry(kFieldLeft, kNameTop, kFieldWidth, kFieldHeight);
    exeName_->setGeometry(kFieldLeft, kPathTop, kFieldWidth, kFieldHeight);
    name_->setMaxLength(kNameLength);
    exeName_->setMaxLength(kPathLength);
}

void EditWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the name only if it was revealed and enabled beforehand; its text is selected
    // so that typing replaces it.
    if (name_->isVisible() && name_->isEnabled()) {
        name_->setFocus();
        name_->selectAll();
    }
}

}  // namespace vantrel
