/*
 * Lets the player change the tick interval and the tolerance on two track bars. The values make a
 * round trip through options_: edit() stores them, FormShow() sets the bars from them, FormClose()
 * reads the bars back, and edit() returns the result once the modal call ends.
 */
#include "ui/OptUnit.h"

#include "core/game.h"
#include "ui/pictures.h"

#include <QEvent>

namespace wurlo {

TOptWnd *OptWnd = nullptr;

TOptWnd::TOptWnd(QWidget *parent) : Form(parent, QString(), 235, 142)
{
    // Focus order: OK, speed, tolerance.
    ok = makeOkButton(this, {80, 104, 57, 25}, okIcon);
    speed = new TrackBar(this, {98, 40, 97, 25}, 8, 8, QString());
    wait = new TrackBar(this, {98, 72, 97, 25}, 5, 1, QString());
    const LabelStyle title{QStringLiteral("Arial"), 16, true, false, QColor(255, 255, 0)};
    const LabelStyle end{QStringLiteral("MS Sans Serif"), 11, false, false, QColor(255, 0, 0)};
    Label1 = makeLabel(this, 8, 24, QString(), title);
    Label2 = makeLabel(this, 8, 56, QString(), title);
    Label3 = makeLabel(this, 72, 40, QString(), end);
    Label4 = makeLabel(this, 194, 40, QString(), end);
    Label5 = makeLabel(this, 80, 72, QStringLiteral("min"), end);
    Label6 = makeLabel(this, 194, 72, QStringLiteral("max"), end);
    // Needs both bars and Label1 to Label4 to exist already; "min" and "max" are fixed texts it
    // leaves alone.
    translate();
    setTabOrder(ok, speed);
    setTabOrder(speed, wait);
}

void TOptWnd::translate()
{
    setWindowTitle(tr("Einstellungen"));
    speed->setToolTip(tr("Geschwindigkeit von Wurlo"));
    wait->setToolTip(tr("Erlaubtes Zögern beim Ausweichen vor Hindernissen"));
    // Label1 and Label2 are set before the accessible names below, which read their text back.
    setLabelText(Label1, tr("Ebene"));
    setLabelText(Label2, tr("Toleranz"));
    setLabelText(Label3, tr("leicht"));
    setLabelText(Label4, tr("schwer"));
    // A screen reader names each slider by the word beside it.
    speed->setAccessibleName(Label1->text());
    wait->setAccessibleName(Label2->text());
}

void TOptWnd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        translate();
    Form::changeEvent(e);
}

Options TOptWnd::edit(QPoint main, Options shown)
{
    options_ = shown;
    placeBy(main, kOffset);
    ShowModal();
    return options_;
}

void TOptWnd::FormShow()
{
    wait->setValue(options_.toleranz);
    speed->setValue(intervalToLevel(options_.interval));
}

void TOptWnd::FormClose()
{
    options_.toleranz = wait->value();
    // The interval passes through a level both ways, so the caller gets levelToInterval()'s value
    // for the bar's position, even when the player moved nothing.
    options_.interval = levelToInterval(speed->value());
}

}  // namespace wurlo
