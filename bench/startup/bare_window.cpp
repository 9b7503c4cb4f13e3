// The yardstick for the game's start-up: the least a Qt 6 program with the
// game's shape does. A frameless modal dialog with a line of text and an OK
// button comes first (as the game's splash does); Enter closes it and shows a
// frameless main window. Enter there toggles a 125 ms timer that repaints a
// 200 x 110 area (as a running game does). Nothing else.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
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
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++frame_;
            update(kArea);
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.fillRect(kArea, frame_ % 2 ? QColor(120, 160, 80) : QColor(40, 60, 30));
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            timer_.isActive() ? timer_.stop() : timer_.start();
        else
            QWidget::keyPressEvent(e);
    }

private:
    static constexpr QRect kArea{79, 109, 200, 110};
    QTimer timer_;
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
        auto *text = new QLabel(QStringLiteral("A bare Qt window"), &dialog);
        text->move(24, 24);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(192, 120, 75, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.exec();
    }
    window.show();
    window.activateWindow();
    return app.exec();
}
