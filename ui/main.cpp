#include "display/canvas.h"
#include "ui/WurloUnit.h"
#include "ui/forms.h"
#include "ui/platform/application.h"

int main(int argc, char **argv)
{
    wurlo::prepareApplication();
    wurlo::WurloApplication app(argc, argv);
    wurlo::installFontSubstitutions();
    wurlo::createForms();
    wurlo::WurloWnd->FormShow();
    wurlo::WurloWnd->show();
    wurlo::WurloWnd->activateWindow();
    const int rc = app.exec();
    wurlo::destroyForms();
    return rc;
}
