#pragma once
// The game-over dialog: the reason, the score and, after a new best score,
// "Neuer Rekord!". The tick fills it, places it and shows it.

#include "ui/platform/form.h"

namespace wurlo {

class TCrashWnd : public Form {
    Q_OBJECT
public:
    explicit TCrashWnd(QWidget *parent);

    QLabel *Label1 = nullptr;
    QLabel *mld = nullptr;
    QPushButton *ok = nullptr;
    QLabel *rek = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *scr = nullptr;
};

extern TCrashWnd *CrashWnd;

}  // namespace wurlo
