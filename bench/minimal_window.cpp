// The floor for the start-up benchmark: a bare Qt window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Vantrel");
    window.setFixedSize(1000, 560);
    window.show();
    return app.exec();
}
