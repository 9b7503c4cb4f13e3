#pragma once
// The game-over dialog: the reason, the score and, after a new best score,
// "Neuer Rekord!". The tick fills it, places it and shows it, in steps
// between which it stops the timer and plays the sounds.

#include "core/tick.h"
#include "ui/platform/widgets/form.h"

#include <cstdint>

namespace wurlo {

class TCrashWnd : public Form {
    Q_OBJECT
public:
    explicit TCrashWnd(QWidget *parent);

    // Where the tick puts the dialog, from the main window's top-left corner.
    static constexpr QPoint kOffset{-61, 154};
    // "Neuer Rekord!" hidden, then what ended the game: the wall or the body.
    void showHit(TickOutcome hit);
    // The score, then "Neuer Rekord!" again after a new best score.
    void showScore(int32_t punkte, bool record);
    // Placed by the main window at `main`, then shown until closed.
    void showAt(QPoint main);

    QLabel *Label1 = nullptr;
    QLabel *mld = nullptr;
    QPushButton *ok = nullptr;
    QLabel *rek = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *scr = nullptr;

protected:
    void changeEvent(QEvent *e) override;

private:
    // Every text, in the language in force.
    void translate();
    TickOutcome hit_ = TickOutcome::HitWall;
    int32_t punkte_ = 99999;
    bool record_ = false;
};

extern TCrashWnd *CrashWnd;

}  // namespace wurlo
