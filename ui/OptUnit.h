#pragma once
// The options dialog: speed level ("Ebene") and hesitation tolerance
// ("Toleranz"), read from the game when shown and written back when closed.

#include "ui/platform/form.h"

#include <QSlider>

namespace wurlo {

class TOptWnd : public Form {
    Q_OBJECT
public:
    explicit TOptWnd(QWidget *parent);

    QPushButton *ok = nullptr;
    QSlider *speed = nullptr;
    QSlider *wait = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TOptWnd *OptWnd;

}  // namespace wurlo
