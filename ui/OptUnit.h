#pragma once
// The options dialog: speed level ("Ebene") and hesitation tolerance
// ("Toleranz"), shown on two track bars and handed back when it closes.

#include "core/defaults.h"
#include "ui/platform/widgets/form.h"
#include "ui/platform/widgets/trackbar.h"

#include <cstdint>

namespace wurlo {

// What the options dialog shows and lets the player change.
struct Options {
    int32_t toleranz = kDefaultToleranz;
    uint32_t interval = kDefaultInterval;  // of the tick timer, in ms; the bar shows its level
    bool operator==(const Options &) const = default;
};

class TOptWnd : public Form {
    Q_OBJECT
public:
    explicit TOptWnd(QWidget *parent);

    // Where the menu puts the dialog, from the main window's top-left corner.
    static constexpr QPoint kOffset{65, 204};
    // Places the dialog by the main window at `main`, shows `shown` and
    // returns what the bars say when it closes, however it closes.
    Options edit(QPoint main, Options shown);

    QPushButton *ok = nullptr;
    TrackBar *speed = nullptr;
    TrackBar *wait = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    void changeEvent(QEvent *e) override;

private:
    // Every text, in the language in force.
    void translate();
    Options options_;
};

extern TOptWnd *OptWnd;

}  // namespace wurlo
