#pragma once
// The best-score dialog.

#include "ui/platform/widgets/form.h"

#include <cstdint>

namespace wurlo {

class TRekWnd : public Form {
    Q_OBJECT
public:
    explicit TRekWnd(QWidget *parent);

    // Where the menu puts the dialog, from the main window's top-left corner.
    static constexpr QPoint kOffset{-67, 151};
    // Places the dialog by the main window at `main` and shows `rekord`.
    void showBest(QPoint main, int32_t rekord);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *rk = nullptr;
    QPushButton *ok = nullptr;

protected:
    void FormShow() override;
    void changeEvent(QEvent *e) override;

private:
    // Every text, in the language in force.
    void translate();
    int32_t rekord_ = 99999;
};

extern TRekWnd *RekWnd;

}  // namespace wurlo
