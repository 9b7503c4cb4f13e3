/*
 * Lets the player change speed and tolerance on two sliders. The values travel through options_:
 * edit() stores them, FormShow() moves the sliders to them, FormClose() reads the sliders back,
 * and edit() returns the result once ShowModal() is over.
 */
#include "ui/OptUnit.h"

#include "core/game.h"
#include "ui/pictures.h"

namespace wurlo {

TOptWnd *OptWnd = nullptr;

TOptWnd::TOptWnd(QWidget *parent) : Form(parent, QStringLiteral("Einstellungen"), 235, 142)
{
    // Focus order: OK, speed, tolerance.
    ok = makeOkButton(this, {80, 104, 57, 25}, okIcon());
    speed = new TrackBar(this, {98, 40, 97, 25}, 8, 8, QStringLiteral("Geschwindigkeit von Wurlo"));
    wait = new TrackBar(this, {98, 72, 97, 25}, 5, 1,
                        QStringLiteral("Erlaubtes Zögern beim Ausweichen vor Hindernissen"));
    const LabelStyle title{QStringLiteral("Arial"), 16, true, false, QColor(255, 255, 0)};
    const LabelStyle end{QStringLiteral("MS Sans Serif"), 11, false, false, QColor(255, 0, 0)};
    Label1 = makeLabel(this, 8, 24, QStringLiteral("Ebene"), title);
    Label2 = makeLabel(this, 8, 56, QStringLiteral("Toleranz"), title);
    Label3 = makeLabel(this, 72, 40, QStringLiteral("leicht"), end);
    Label4 = makeLabel(this, 194, 40, QStringLiteral("schwer"), end);
    Label5 = makeLabel(this, 80, 72, QStringLiteral("min"), end);
    Label6 = makeLabel(this, 194, 72, QStringLiteral("max"), end);
    // A screen reader names each slider by the word beside it.
    speed->setAccessibleName(Label1->text());
    wait->setAccessibleName(Label2->text());
    setTabOrder(ok, speed);
    setTabOrder(speed, wait);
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
    // The slider holds a level, not milliseconds, so the interval is converted on the way in and
    // again on the way out.
    speed->setValue(intervalToLevel(options_.interval));
}

void TOptWnd::FormClose()
{
    options_.toleranz = wait->value();
    // Even an untouched slider writes the interval again: a value that lies between two levels
    // comes back as the one levelToInterval() gives for the level shown.
    options_.interval = levelToInterval(speed->value());
}

}  // namespace wurlo
