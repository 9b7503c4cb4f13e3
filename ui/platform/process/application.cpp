#include "ui/platform/process/application.h"

#include "core/errors.h"
#include "ui/version.h"

#include <QMessageBox>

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
}  // namespace

// The words the player reads for a program error; what() tells the log
// what broke.
QString playerMessage(const std::exception &e)
{
    if (dynamic_cast<const RangeError *>(&e))
        return QStringLiteral("Bereichsfehler: Ein Wert liegt außerhalb seines Bereichs.");
    if (dynamic_cast<const OverflowError *>(&e))
        return QStringLiteral("Überlauf bei einer Ganzzahloperation.");
    return QString::fromUtf8(e.what());
}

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
    setApplicationVersion(QLatin1String(kVersion));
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

bool wantsX11(bool platformChosen, bool wayland, bool x11)
{
    return !platformChosen && wayland && x11;
}

void prepareApplication()
{
    // XWayland sets DISPLAY; without it there is no X server to ask for.
    if (wantsX11(!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                 !qEnvironmentVariableIsEmpty("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

}  // namespace wurlo
