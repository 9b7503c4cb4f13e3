#pragma once
// The main window: the faceplate with its display, its keys (hot spots), the
// tick timer, and every handler of the game.

#include "core/game.h"
#include "core/tick.h"
#include "display/faceplate.h"
#include "ui/placement.h"
#include "ui/platform/audio/sound.h"
#include "ui/platform/widgets/hotspot.h"
#include "ui/platform/widgets/picture.h"
#include "ui/platform/widgets/timer.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>
#include <memory>

namespace wurlo {

// The characters the game reads for Enter and Escape, as those keys type them
// (carriage return and ESC).
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

class TWurloWnd : public QWidget {
    Q_OBJECT
public:
    // `rnd` and `sounds` are for tests; by default the window seeds its own
    // generator from the clock and plays through the sound player.
    explicit TWurloWnd(std::unique_ptr<Random> rnd = nullptr, std::unique_ptr<Sounds> sounds = nullptr);
    ~TWurloWnd() override;

    // The game state, one instance for the whole run.
    GameState g;
    // What the window remembers besides the game: the menu position (menusel
    // -1 while no menu is on the display), whether a drag is under way, and
    // whether a game is paused (a running game is the running tick timer).
    int32_t menutop = 0, menurow = 0, menusel = -1;
    bool dragging = false;
    bool paused = false;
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
    // Stops the game and writes the settings file; the window's close handler.
    void FormClose();

    void goClick();
    void exitClick();
    void popMouseDown();
    void upMouseDown();
    void dnMouseDown();
    void helpMouseDown();
    void sk2MouseDown();
    // The press on the move icon starts a drag; on Wayland it hands the
    // drag to the compositor, and the window's own drag never starts.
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
    void gameOver(TickOutcome hit);

    std::unique_ptr<Random> rnd_;
    std::unique_ptr<Sounds> sounds_;
    Canvas lcdCanvas_;
    bool closed_ = false;
    // Where FormShow put the window: the settings file's place, or the centre.
    QPoint placed_;
};

// Character that a key event stands for, as the game reads keys: kEnter,
// kEscape, '1'..'9' digits (main keys, keypad, keypad without Num Lock and
// the arrow keys), 0 for anything the game ignores.
char gameKeyFor(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text);

extern TWurloWnd *WurloWnd;

}  // namespace wurlo
