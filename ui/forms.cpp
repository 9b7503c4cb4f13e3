/*
 * Builds the windows in two stages and tears them down again, through the global pointers to them.
 * The main window comes first because every dialog takes it as parent. The later steps check
 * whether their work is already done.
 */
#include "ui/forms.h"

#include "ui/CrashUnit.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/WurloUnit.h"
#include "ui/platform/widgets/zoom.h"

namespace wurlo {

void createForms(std::unique_ptr<Random> rnd, std::unique_ptr<Sounds> sounds)
{
    createStartForms(std::move(rnd), std::move(sounds));
    finishForms();
}

void createStartForms(std::unique_ptr<Random> rnd, std::unique_ptr<Sounds> sounds)
{
    // The windows start at 1x; the settings or --zoom say more.
    setWindowZoom(1);
    WurloWnd = new TWurloWnd(std::move(rnd), std::move(sounds));
    InfoWnd = new TInfoWnd(WurloWnd);
}

void finishForms()
{
    if (!WurloWnd->faceplateDrawn())
        WurloWnd->drawFaceplate();
    finishDialogs();
}

void finishDialogs()
{
    // One pointer answers for three dialogs: they are made together and reset together.
    if (OptWnd)
        return;
    OptWnd = new TOptWnd(WurloWnd);
    CrashWnd = new TCrashWnd(WurloWnd);
    RekWnd = new TRekWnd(WurloWnd);
}

void destroyForms()
{
    delete WurloWnd;  // the dialogs go with it
    // Null pointers let finishDialogs() build again after a new start.
    WurloWnd = nullptr;
    OptWnd = nullptr;
    CrashWnd = nullptr;
    InfoWnd = nullptr;
    RekWnd = nullptr;
}

}  // namespace wurlo
