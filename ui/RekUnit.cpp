#include "ui/RekUnit.h"

namespace wurlo {

TRekWnd *RekWnd = nullptr;

TRekWnd::TRekWnd(QWidget *parent) : Form(parent, QStringLiteral("RekWnd"), 524, 163)
{
    QWidget::move(33, 208);
    ok = makeOkButton(this, {176,112,73,25});
}

}  // namespace wurlo
