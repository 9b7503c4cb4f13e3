/*
 * Shows the best score in a modal dialog. showBest() keeps the number in rekord_, and translate()
 * builds the visible and the spoken texts from that field on construction, at each showing and on
 * a language change, so the two agree.
 */
#include "ui/RekUnit.h"

#include "assets/art.h"
#include "ui/pictures.h"
#include "ui/speech.h"

#include <QEvent>

namespace wurlo {

TRekWnd *RekWnd = nullptr;

TRekWnd::TRekWnd(QWidget *parent) : Form(parent, QStringLiteral("RekWnd"), 524, 163)
{
    Image1 = makeLogo(this, 16, 24, [] { return artPixmap(art::kLogo); });
    Image1->setAccessibleName(spoken::logo());
    Label1 = makeLabel(this, 176, 24, QString(), {QStringLiteral("Arial"), 32, true, false, QColor(255, 0, 0)});
    rk = makeLabel(this, 176, 56, QString(), {QStringLiteral("Arial"), 48, true, false, QColor(255, 255, 0)});
    ok = makeOkButton(this, {176, 112, 73, 25}, okIcon);
    translate();
}

void TRekWnd::translate()
{
    setLabelText(Label1, tr("Aktueller  Rekord:"));
    setLabelText(rk, tr("%1 Punkte").arg(rekord_));
    // Named by what it shows, not by its caption.
    setAccessibleName(spoken::bestScoreName(Label1->text()));
    setAccessibleDescription(spoken::bestScoreDescription(rekord_));
}

void TRekWnd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        translate();
    Form::changeEvent(e);
}

void TRekWnd::showBest(QPoint main, int32_t rekord)
{
    rekord_ = rekord;
    placeBy(main, kOffset);
    ShowModal();
}

void TRekWnd::FormShow()
{
    // The texts made in the constructor hold the initial 99999; after showBest(main, 250) this
    // call puts 250 in its place.
    translate();
}

}  // namespace wurlo
