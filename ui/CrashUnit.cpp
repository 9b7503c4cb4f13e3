#include "ui/CrashUnit.h"

#include "assets/art.h"
#include "ui/pictures.h"
#include "ui/speech.h"

namespace wurlo {

TCrashWnd *CrashWnd = nullptr;

namespace {
// What the dialog tells the player about the hit.
QString hitMessage(TickOutcome hit)
{
    return hit == TickOutcome::HitWall ? QStringLiteral("Wurlo ist an die Wand gestoßen.")
                                       : QStringLiteral("Wurlo hat sich gebissen!");
}
}  // namespace

TCrashWnd::TCrashWnd(QWidget *parent) : Form(parent, QStringLiteral("Hoppla!"), 518, 215)
{
    Label1 = makeLabel(this, 200, 16, QStringLiteral("Spielende!"),
                       {QStringLiteral("Times New Roman"), 64, true, true, QColor(255, 0, 0)});
    mld = makeLabel(this, 256, 88, hitMessage(TickOutcome::HitWall),
                    {QStringLiteral("Arial"), 15, true, false, QColor(255, 255, 255)});
    ok = makeOkButton(this, {416, 168, 65, 25}, okIcon());
    rek = makeLabel(this, 208, 110, QStringLiteral("Neuer Rekord!"),
                    {QStringLiteral("Arial"), 37, true, false, QColor(0, 0, 255)});
    Image1 = makeLogo(this, 24, 24, artPixmap(art::kLogoCrash));
    Image1->setAccessibleName(spoken::logo());
    scr = makeLabel(this, 24, 160, QStringLiteral("99999 Punkte"),
                    {QStringLiteral("Arial"), 29, true, false, QColor(255, 255, 0)});
}

void TCrashWnd::showHit(TickOutcome hit)
{
    rek->hide();
    setLabelText(mld, hitMessage(hit));
}

void TCrashWnd::showScore(int32_t punkte, bool record)
{
    setLabelText(scr, QString::number(punkte) + QStringLiteral(" Punkte"));
    if (record)
        rek->show();
    // A reader says a dialog's name, its longer texts and its description:
    // the title and the score are too short to be read as they stand.
    setAccessibleName(spoken::gameOverName(windowTitle(), Label1->text()));
    setAccessibleDescription(spoken::gameOverDescription(punkte, record));
}

void TCrashWnd::showAt(QPoint main)
{
    placeBy(main, kOffset);
    ShowModal();
}

}  // namespace wurlo
