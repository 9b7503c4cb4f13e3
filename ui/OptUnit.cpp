#include "ui/OptUnit.h"

namespace wurlo {

TOptWnd *OptWnd = nullptr;

TOptWnd::TOptWnd(QWidget *parent) : Form(parent, QStringLiteral("Einstellungen"), 235, 142)
{
    QWidget::move(165, 261);
    ok = makeOkButton(this, {80,104,57,25});
}

}  // namespace wurlo
