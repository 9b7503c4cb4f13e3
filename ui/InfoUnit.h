#pragma once

#include "ui/platform/form.h"

namespace wurlo {

class TInfoWnd : public Form {
    Q_OBJECT
public:
    explicit TInfoWnd(QWidget *parent);

    QPushButton *ok = nullptr;
};

extern TInfoWnd *InfoWnd;

}  // namespace wurlo
