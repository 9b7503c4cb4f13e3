// The yardstick for the game's start-up and play: the least a Qt 6 program
// with the game's shape does. A frameless modal dialog with an OK button
// comes first (as the game's splash does); Enter closes it and shows a
// frameless main window. Enter there toggles a 125 ms timer; each tick moves
// a dot across a 200 x 110 display image, copies the display into the
// window's picture and repaints that area from the picture (as a running
// game does). Nothing else.

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
public:
    Window() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(369, 434);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(125);
        connect(&timer_, &QTimer::timeout, this, &Window::tick);
    }

    // Made after the dialog: showing it needs none.
    void makePicture()
    {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::black);
        display_ = QImage(kArea.size(), QImage::Format_RGB32);
        display_.fill(QColor(76, 163, 115));
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        if (picture_.isNull())
            p.fillRect(e->rect(), Qt::black);
        else
            p.drawImage(e->rect(), picture_, e->rect());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            timer_.isActive() ? timer_.stop() : timer_.start();
        else
            QWidget::keyPressEvent(e);
    }

private:
    void tick()
    {
        const int cells = kArea.width() / 10 * (kArea.height() / 10);
        const auto cell = [&](int n) { return QRect(n % 20 * 10, n / 20 % 11 * 10, 10, 10); };
        {
            QPainter d(&display_);
            d.fillRect(cell(frame_ % cells), QColor(76, 163, 115));
            d.fillRect(cell(++frame_ % cells), QColor(30, 30, 30));
        }
        QPainter p(&picture_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(kArea.topLeft(), display_);
        p.end();
        update(kArea);
    }

    static constexpr QRect kArea{79, 109, 200, 110};
    QTimer timer_;
    QImage picture_, display_;
    int frame_ = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    {
        QDialog dialog(&window, Qt::Dialog | Qt::FramelessWindowHint);
        dialog.setWindowTitle(QStringLiteral("Bare dialog"));
        dialog.setFixedSize(488, 152);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(192, 120, 75, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.exec();
    }
    window.makePicture();
    window.show();
    window.activateWindow();
    return app.exec();
}
