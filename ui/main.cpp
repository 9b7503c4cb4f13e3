#include "display/fonts.h"
#include "ui/WurloUnit.h"
#include "ui/forms.h"
#include "ui/platform/application.h"

int main(int argc, char **argv)
{
    wurlo::prepareApplication();
    wurlo::WurloApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    wurlo::createForms();
    // Logging out or shutting down closes the game as the red key does, so
    // the best score is kept; any open dialog's loop ends with it.
    wurlo::quitOnSignals([] {
        wurlo::WurloWnd->close();
        QCoreApplication::exit(0);
    });
    wurlo::WurloWnd->FormShow();
    if (wurlo::WurloWnd->isClosed())  // ended during the splash
        return 0;
    wurlo::WurloWnd->show();
    wurlo::WurloWnd->activateWindow();
    const int rc = app.exec();
    wurlo::destroyForms();
    return rc;
}
