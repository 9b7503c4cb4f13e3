/*
 * Asks Windows for the high-contrast flag and watches the application's native messages for a
 * change of it. The watcher is a child of the caller's context, so it stops with it.
 */
#include "ui/platform/widgets/systemcontrast.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace wurlo {

bool systemHighContrast()
{
    HIGHCONTRASTW hc{};
    // Windows reads the structure's size from here, so it is set before the call.
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

namespace {

// The system tells every top-level window of a changed setting; the
// high-contrast mode's change names SPI_SETHIGHCONTRAST.
class SettingChange : public QObject, public QAbstractNativeEventFilter {
public:
    SettingChange(QObject *context, std::function<void()> changed) : QObject(context), changed_(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SettingChange() override
    {
        // The context may outlive the application object, and then there is nothing to remove the
        // filter from.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // Several windows may each get the message, so one change can call `changed_` more than
        // once.
        if (msg->message == WM_SETTINGCHANGE && msg->wParam == SPI_SETHIGHCONTRAST)
            changed_();
        // False lets the message go on to Qt and its window.
        return false;
    }

private:
    std::function<void()> changed_;
};

}  // namespace

void onSystemContrastChange(QObject *context, std::function<void()> changed)
{
    if (QCoreApplication::instance())
        new SettingChange(context, std::move(changed));
}

}  // namespace wurlo
