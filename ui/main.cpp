#include "display/fonts.h"
#include "ui/InfoUnit.h"
#include "ui/WurloUnit.h"
#include "ui/commandline.h"
#include "ui/forms.h"
#include "ui/placement.h"
#include "ui/platform/process/application.h"
#include "ui/platform/process/windowsystem.h"
#include "ui/platform/process/plumbing.h"
#include "ui/platform/process/firstpaint.h"
#include "ui/platform/widgets/form.h"
#include "ui/version.h"

int main(int argc, char **argv)
{
    wurlo::CommandLine cl;
    if (const auto status = wurlo::handleCommandLine(argc, argv, cl))
        return *status;
    if (!wurlo::prepareWindowSystem(cl.qt))
        return 1;
    // Only now that the game can start is its folder made.
    if (const auto status = wurlo::useFolder(cl))
        return *status;
    const auto app = wurlo::startApplication(argc, argv, wurlo::fittingScale);
    QCoreApplication::setApplicationVersion(QLatin1String(wurlo::kVersion));
    wurlo::installFontSubstitutions();
    // The splash's window goes up before its fonts are read; they are in
    // place before it is first painted.
    wurlo::setFontsOnShow(true);
    wurlo::createStartForms();
    wurlo::setFontsOnShow(false);
    // The rest is built once the splash is on the screen, while it waits for
    // the player; the audio layer is loaded when the splash has gone.
    wurlo::afterFirstPaint(wurlo::InfoWnd, wurlo::finishDialogs);
    // Logging out or shutting down closes the game as the red key does, so
    // the best score is kept; any open dialog's loop ends with it.
    wurlo::quitOnSessionEnd([] {
        wurlo::WurloWnd->close();
        QCoreApplication::exit(0);
    });
    // The X server going away ends the process from inside Qt: keep the
    // settings as a normal close would.
    wurlo::closeOnAbruptExit([] {
        if (wurlo::WurloWnd && !wurlo::WurloWnd->isClosed())
            wurlo::WurloWnd->FormClose();
    });
    wurlo::WurloWnd->askedLanguage = cl.language;
    wurlo::WurloWnd->askedHighContrast = cl.highContrast;
    wurlo::WurloWnd->askedZoom = cl.zoom;
    wurlo::WurloWnd->FormShow();
    if (wurlo::WurloWnd->isClosed()) {  // ended during the splash
        wurlo::destroyForms();
        return 0;
    }
    wurlo::finishForms();  // the faceplate, and the dialogs if the splash closed unpainted
    if (!wurlo::WurloWnd->soundOff)  // switched off: the sound device is never opened
        wurlo::WurloWnd->sounds().prepare();
    wurlo::WurloWnd->show();
    wurlo::WurloWnd->activateWindow();
    const int rc = app->exec();
    wurlo::destroyForms();
    return rc;
}
