#include "ui/InfoUnit.h"

namespace wurlo {

TInfoWnd *InfoWnd = nullptr;

TInfoWnd::TInfoWnd(QWidget *parent) : Form(parent, QStringLiteral("Telvikon - Wurlo"), 488, 152)
{
    QWidget::move(67, 196);
    ok = makeOkButton(this, {192,120,75,25});
}

}  // namespace wurlo
