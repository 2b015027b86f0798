#include "ui/ModalWindows.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

namespace vantrel {

Q_LOGGING_CATEGORY(lcModalWindows, "vantrel.ui.mainwindow", QtWarningMsg)

void RaiseWithModalWindows(QWidget& window) {
    window.raise();
    QWidget* front = QApplication::activeModalWidget();
    if (front != nullptr) {
        front->raise();
    }
    (front != nullptr ? front : &window)->activateWindow();
}

void CloseModalWindows() {
    // Their loops return once the close that called this is through, and an Exit then ends the
    // program from the outermost loop.
    QWidget* closed = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == closed) {
            qCWarning(lcModalWindows) << "a modal window refused to close:" << modal->windowTitle();
            break;
        }
        closed = modal;
        qCDebug(lcModalWindows) << "closing the modal window" << modal->windowTitle();
        modal->close();
    }
}

}  // namespace vantrel
