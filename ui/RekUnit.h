#pragma once

#include "ui/platform/form.h"

namespace wurlo {

class TRekWnd : public Form {
    Q_OBJECT
public:
    explicit TRekWnd(QWidget *parent);

    QPushButton *ok = nullptr;
};

extern TRekWnd *RekWnd;

}  // namespace wurlo
