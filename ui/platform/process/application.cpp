#include "ui/platform/process/application.h"

#include <QCoreApplication>
#include <QMessageBox>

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

}  // namespace wurlo
