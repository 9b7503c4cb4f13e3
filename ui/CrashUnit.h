#pragma once
// The game-over dialog: the reason, the score and, after a new best score,
// "Neuer Rekord!". The tick fills it, places it and shows it, in steps
// between which it stops the timer and plays the sounds.

#include "ui/platform/widgets/form.h"

#include <cstdint>

namespace wurlo {

class TCrashWnd : public Form {
    Q_OBJECT
public:
    explicit TCrashWnd(QWidget *parent);

    // Where the tick puts the dialog, from the main window's top-left corner.
    static constexpr QPoint kOffset{-61, 154};
    // "Neuer Rekord!" hidden, then the reason for the end.
    void showMessage(const QString &message);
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
};

extern TCrashWnd *CrashWnd;

}  // namespace wurlo
