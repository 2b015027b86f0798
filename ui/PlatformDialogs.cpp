#include "ui/PlatformDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

namespace vantrel {

namespace {

constexpr const char* kProfileFilter = "Gaming Mouse Profile (*.pro)";

void ReturnFromDialog(QWidget& window) {
    window.activateWindow();
    // The window system may give the focus back before the dialog has gone from Qt's view and
    // then say nothing more: without this, no window of the program counts as active and the
    // skin would read every move as over an inactive window.
    if (QApplication::activeWindow() == nullptr && window.isVisible()) {
        QApplication::setActiveWindow(&window);
    }
}

}  // namespace

std::optional<QColor> PlatformDialogs::ChooseColour(QColor initial) {
    QWidget& window = window_;
    QColorDialog dialog(initial, &window);
    // Not Qt's static getters: theirs are modal to the whole program, tray icon and Exit included.
    dialog.setWindowModality(Qt::WindowModal);
    const bool chosen = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    ReturnFromDialog(window);
    return chosen ? std::optional<QColor>(dialog.selectedColor()) : std::nullopt;
}

QString PlatformDialogs::ChooseProfileFile(FileDialogMode mode) {
    QWidget& window = window_;
    QFileDialog dialog(&window, QString(), QString::fromStdString(folder_.string()),
                       kProfileFilter);
    dialog.setWindowModality(Qt::WindowModal);
    if (mode == FileDialogMode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    ReturnFromDialog(window);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

}  // namespace vantrel
