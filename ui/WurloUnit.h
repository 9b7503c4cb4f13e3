#pragma once
// The main window: the faceplate with its display, its keys (hot spots), the
// tick timer, and every handler of the game.

#include "core/game.h"
#include "core/tick.h"
#include "ui/platform/hotspot.h"
#include "ui/platform/picture.h"
#include "ui/platform/sound.h"
#include "ui/platform/timer.h"

#include <QImage>
#include <QWidget>
#include <memory>

namespace wurlo {

inline constexpr int kWindowWidth = 369;
inline constexpr int kWindowHeight = 434;

// Centred position of the main window on a screen of the given size
// (division truncates toward zero, so a small screen gives negative edges).
QPoint centredPosition(QSize screen);

class TWurloWnd : public QWidget {
    Q_OBJECT
public:
    // `rnd` and `sounds` are for tests; by default the window seeds its own
    // generator from the clock and plays through the sound player.
    explicit TWurloWnd(std::unique_ptr<Random> rnd = nullptr, std::unique_ptr<Sounds> sounds = nullptr);
    ~TWurloWnd() override;

    // The game state, one instance for the whole run.
    GameState g;
    QImage lcd;  // the display image; null once the window has closed

    PictureControl *disp = nullptr;
    Timer Timer1;
    HotSpot *exit = nullptr, *go = nullptr, *pop = nullptr, *move = nullptr, *up = nullptr, *dn = nullptr,
            *sk2 = nullptr, *help = nullptr;

    // Decodes the faceplate and draws the start screen on it. Left out of
    // the constructor: the start shows the splash first and does this once
    // the splash is on the screen (see finishForms()).
    void drawFaceplate();

    void Init();
    void setpoint();
    void Draw(int x, int y);
    void present();
    void Anleitung(const QString &caption);
    void menu(int top, int row);

    void Timer1Timer();
    void FormKeyPress(char key);
    void FormShow();

    void goClick();
    void exitClick();
    void popMouseDown();
    void upMouseDown();
    void dnMouseDown();
    void helpMouseDown();
    void sk2MouseDown();
    void moveMouseDown();
    void moveMouseMove(QPoint pos);
    void moveMouseUp();

    int Left() const { return pos().x(); }
    int Top() const { return pos().y(); }
    void setLeft(int x) { QWidget::move(x, pos().y()); }
    void setTop(int y) { QWidget::move(pos().x(), y); }

    // Running or paused: the menu, the rocker and the help icon stay shut.
    bool gameUnderWay() const;
    void showInfo();
    Sounds &sounds() { return *sounds_; }
    // True once the window has closed (settings written, display freed).
    bool isClosed() const { return closed_; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormCreate();
    void FormClose();
    void gameOver(const char *message);

    std::unique_ptr<Random> rnd_;
    std::unique_ptr<Sounds> sounds_;
    Canvas lcdCanvas_;
    bool closed_ = false;
};

// Character that a key event stands for, as the game reads keys: 13 Enter,
// 27 Escape, '1'..'9' digits (main keys, keypad, keypad without Num Lock and
// the arrow keys), 0 for anything the game ignores.
// Where a drag may put an edge: 0 at the least, `limit` at the most, the
// lower bound tested first.
int dragLimit(int wanted, int limit);

char gameKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

extern TWurloWnd *WurloWnd;

}  // namespace wurlo
