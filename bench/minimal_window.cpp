// The floors for the start-up benchmark: a bare Qt window of the main window's size, and with
// --picture the same window painting a picture of its size, as a skinned window must at least.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstring>
#include <memory>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 560;

class PictureWindow : public QWidget {
public:
    PictureWindow() : picture_(kWidth, kHeight, QImage::Format_BGR888) {
        // Every byte written, so the picture's pages are resident as a skin's would be.
        for (int y = 0; y < kHeight; ++y) {
            std::memset(picture_.scanLine(y), y & 0xff, picture_.bytesPerLine());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    std::unique_ptr<QWidget> window(picture ? new PictureWindow : new QWidget);
    window->setWindowTitle("Vantrel");
    window->setFixedSize(kWidth, kHeight);
    window->show();
    return app.exec();
}
