#include "ui/RekUnit.h"

#include "assets/art.h"
#include "ui/pictures.h"
#include "ui/speech.h"

namespace wurlo {

TRekWnd *RekWnd = nullptr;

TRekWnd::TRekWnd(QWidget *parent) : Form(parent, QStringLiteral("RekWnd"), 524, 163)
{
    Image1 = makeLogo(this, 16, 24, artPixmap(art::kLogo));
    Image1->setAccessibleName(spoken::logo());
    Label1 = makeLabel(this, 176, 24, QStringLiteral("Aktueller  Rekord:"),
                       {QStringLiteral("Arial"), 32, true, false, QColor(255, 0, 0)});
    rk = makeLabel(this, 176, 56, QStringLiteral("99999 Punkte"),
                   {QStringLiteral("Arial"), 48, true, false, QColor(255, 255, 0)});
    ok = makeOkButton(this, {176, 112, 73, 25}, okIcon());
}

void TRekWnd::showBest(QPoint main, int32_t rekord)
{
    rekord_ = rekord;
    placeBy(main, kOffset);
    ShowModal();
}

void TRekWnd::FormShow()
{
    setLabelText(rk, QString::number(rekord_) + QStringLiteral(" Punkte"));
    // Named by what it shows, not by its caption.
    setAccessibleName(spoken::bestScoreName(Label1->text()));
    setAccessibleDescription(spoken::bestScoreDescription(rekord_));
}

}  // namespace wurlo
