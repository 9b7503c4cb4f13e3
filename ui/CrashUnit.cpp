#include "ui/CrashUnit.h"

#include "assets/art.h"
#include "ui/pictures.h"
#include "ui/speech.h"

#include <QEvent>

namespace wurlo {

TCrashWnd *CrashWnd = nullptr;

TCrashWnd::TCrashWnd(QWidget *parent) : Form(parent, QString(), 518, 215)
{
    Label1 = makeLabel(this, 200, 16, QString(), {QStringLiteral("Times New Roman"), 64, true, true, QColor(255, 0, 0)});
    mld = makeLabel(this, 256, 88, QString(), {QStringLiteral("Arial"), 15, true, false, QColor(255, 255, 255)});
    ok = makeOkButton(this, {416, 168, 65, 25}, okIcon);
    rek = makeLabel(this, 208, 110, QString(), {QStringLiteral("Arial"), 37, true, false, QColor(0, 0, 255)});
    Image1 = makeLogo(this, 24, 24, [] { return artPixmap(art::kLogoCrash); });
    Image1->setAccessibleName(spoken::logo());
    scr = makeLabel(this, 24, 160, QString(), {QStringLiteral("Arial"), 29, true, false, QColor(255, 255, 0)});
    translate();
}

void TCrashWnd::translate()
{
    // The title is never drawn, but a screen reader reads it.
    setWindowTitle(tr("Hoppla!"));
    setLabelText(Label1, tr("Spielende!"));
    setLabelText(mld, hit_ == TickOutcome::HitWall ? tr("Wurlo ist an die Wand gestoßen.") : tr("Wurlo hat sich gebissen!"));
    setLabelText(rek, tr("Neuer Rekord!"));
    setLabelText(scr, tr("%1 Punkte").arg(punkte_));
    // A reader says a dialog's name, its longer texts and its description:
    // the title and the score are too short to be read as they stand.
    setAccessibleName(spoken::gameOverName(windowTitle(), Label1->text()));
    setAccessibleDescription(spoken::gameOverDescription(punkte_, record_));
}

void TCrashWnd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        translate();
    Form::changeEvent(e);
}

void TCrashWnd::showHit(TickOutcome hit)
{
    rek->hide();
    hit_ = hit;
    record_ = false;
    translate();
}

void TCrashWnd::showScore(int32_t punkte, bool record)
{
    punkte_ = punkte;
    record_ = record;
    translate();
    if (record)
        rek->show();
}

void TCrashWnd::showAt(QPoint main)
{
    placeBy(main, kOffset);
    ShowModal();
}

}  // namespace wurlo
