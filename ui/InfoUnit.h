#pragma once
// The about dialog, also shown as the splash at start-up.

#include "ui/platform/widgets/form.h"

namespace wurlo {

class TInfoWnd : public Form {
    Q_OBJECT
public:
    explicit TInfoWnd(QWidget *parent);

    // Where the splash and the menu put the dialog, from the main window's
    // top-left corner.
    static constexpr QPoint kOffset{-33, 139};
    // Places the dialog by the main window at `main` and shows it.
    void showAbout(QPoint main);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QPushButton *ok = nullptr;

protected:
    void FormShow() override;
    void changeEvent(QEvent *e) override;

private:
    // Every text, in the language in force.
    void translate();
    // The notice lines where their German ends, by their fonts.
    void placeNotices();
};

extern TInfoWnd *InfoWnd;

}  // namespace wurlo
