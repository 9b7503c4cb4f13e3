#pragma once

#include "ui/platform/form.h"

namespace wurlo {

class TOptWnd : public Form {
    Q_OBJECT
public:
    explicit TOptWnd(QWidget *parent);

    QPushButton *ok = nullptr;
};

extern TOptWnd *OptWnd;

}  // namespace wurlo
