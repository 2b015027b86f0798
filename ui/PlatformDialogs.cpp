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

std::optional<QColor> ChooseColourOver(QWidget& window, QColor initial) {
    const QColor chosen = QColorDialog::getColor(initial, &window);
    ReturnFromDialog(window);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

QString ChooseProfileFileOver(QWidget& window, const std::filesystem::path& folder, bool save) {
    const QString start = QString::fromStdString(folder.string());
    const QString file =
        save ? QFileDialog::getSaveFileName(&window, QString(), start, kProfileFilter, nullptr,
                                            QFileDialog::DontConfirmOverwrite)
             : QFileDialog::getOpenFileName(&window, QString(), start, kProfileFilter);
    ReturnFromDialog(window);
    return file;
}

}  // namespace vantrel
