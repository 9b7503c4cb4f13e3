#include "ui/platform/process/application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QScreen>
#include <vector>

#include <stdexcept>

namespace wurlo {

namespace {
void showInMessageBox(const QString &message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Wurlo"), message);
}

std::function<void(const QString &)> &reporter()
{
    static std::function<void(const QString &)> r = showInMessageBox;
    return r;
}

// The words the player reads for a program error; what() tells the log
// what broke. The game's range and overflow errors derive from the
// standard ones, so this layer needs to know nothing of the game.
QString playerMessage(const std::exception &e)
{
    if (dynamic_cast<const std::out_of_range *>(&e))
        return QCoreApplication::translate("wurlo", "Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs.");
    if (dynamic_cast<const std::overflow_error *>(&e))
        return QCoreApplication::translate("wurlo", "Überlauf bei einer Ganzzahloperation.");
    return QString::fromUtf8(e.what());
}
}  // namespace

void reportError(const std::exception &e)
{
    qWarning("program error: %s", e.what());
    reporter()(playerMessage(e));
}

void setErrorReporter(std::function<void(const QString &)> r)
{
    reporter() = r ? std::move(r) : showInMessageBox;
}

WurloApplication::WurloApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Wurlo"));
}

bool WurloApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportError(e);
        return false;
    }
}

void prepareApplication()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

std::unique_ptr<WurloApplication> startApplication(int &argc, char **argv,
                                                   const std::function<qreal(qreal, QSize)> &fit)
{
    // The application may take Qt's own options out of argv: the first one
    // gets a copy (kept as long as it lives), so that a second one made at
    // another scale still sees them.
    static int firstArgc = argc;
    static std::vector<char *> firstArgv(argv, argv + argc + 1);
    prepareApplication();
    auto app = std::make_unique<WurloApplication>(firstArgc, firstArgv.data());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !fit)
        return app;
    const qreal scale = screen->devicePixelRatio();
    const qreal wanted = fit(scale, (QSizeF(screen->availableGeometry().size()) * scale).toSize());
    if (wanted == scale)
        return app;
    app.reset();
    // Qt multiplies the scale it finds by this one.
    bool given = false;
    const qreal global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    qputenv("QT_SCALE_FACTOR", QByteArray::number((given && global > 0 ? global : 1) * wanted / scale, 'g', 17));
    prepareApplication();
    return std::make_unique<WurloApplication>(argc, argv);
}

}  // namespace wurlo
