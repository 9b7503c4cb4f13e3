#pragma once
// The best-score dialog.

#include "ui/platform/form.h"

namespace wurlo {

class TRekWnd : public Form {
    Q_OBJECT
public:
    explicit TRekWnd(QWidget *parent);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *rk = nullptr;
    QPushButton *ok = nullptr;

protected:
    void FormShow() override;
};

extern TRekWnd *RekWnd;

}  // namespace wurlo
