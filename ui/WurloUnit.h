#pragma once
// The main window: the faceplate with its display, its keys (hot spots), the
// tick timer, and every handler of the game.

#include "core/game.h"
#include "core/tick.h"
#include "display/canvas.h"
#include "display/faceplate.h"
#include "ui/keys.h"
#include "ui/language.h"
#include "ui/notice.h"
#include "ui/placement.h"
#include "ui/platform/audio/sound.h"
#include "ui/platform/widgets/hotspot.h"
#include "ui/platform/widgets/picture.h"
#include "ui/platform/widgets/timer.h"
#include "ui/settings.h"
#include "ui/zoom.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace wurlo {
class Speech;
}

namespace wurlo {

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
    // The player switched the sounds off (M); kept in wurlo.ini.
    bool soundOff = false;
    QImage lcd;  // the display image; null once the window has closed

    PictureControl *disp = nullptr;
    Timer Timer1;
    HotSpot *exit = nullptr, *go = nullptr, *pop = nullptr, *move = nullptr, *up = nullptr, *dn = nullptr,
            *sk2 = nullptr, *help = nullptr;

    // Decodes the faceplate and draws the start screen on it. Left out of
    // the constructor: the start shows the splash first and does this once
    // the splash has gone (see finishForms()).
    void drawFaceplate();
    bool faceplateDrawn() const { return faceplateDrawn_; }

    void Init();
    void setpoint();
    void Draw(int x, int y);
    void present();
    // `caption`: kCaptionMenu or kCaptionBack (display/screens.h).
    void Anleitung(const char *caption);
    void menu(int top, int row);

    void Timer1Timer();
    void FormKeyPress(char key);
    // The keys beside the game's own: each acts as its hot spot's click.
    void handsetKey(HandsetKey key);
    // M: the sounds off or on, told for a while over the display.
    void toggleSound();
    // L: the other language, while no game is under way; what the display
    // shows is drawn again in it at once.
    void switchLanguage();
    // The language the command line asked for: it wins over wurlo.ini's.
    std::optional<Language> askedLanguage;
    // H: the high-contrast display on or off, at any time, at once.
    void switchContrast();
    bool inHighContrast() const;
    // --high-contrast: the run starts in it.
    bool askedHighContrast = false;
    // Ctrl+Plus, Ctrl+Minus, Ctrl+0: the whole game a step larger or
    // smaller, or back to 1 (ui/zoom.h).
    void zoomBy(ZoomKey key);
    // The window and its dialogs at `zoom`, or at the largest the screen the
    // window is on has room for; the window keeps its top-left corner and
    // moves just enough to lie wholly in the screen's free area.
    void zoomTo(int zoom);
    // --zoom: the zoom of this start, wins over wurlo.ini's.
    std::optional<int> askedZoom;
    // A press on the display while a game runs turns the creature towards
    // it, as the digit key keyForPress() gives would.
    void dispMouseDown(QPoint pos);
    // What the display shows, in words: sentence by sentence, and joined
    // (its accessible name).
    QStringList displayWords() const;
    QString displayText() const;
    // The word over the display ("Ton aus"), empty when there is none.
    const QString &notice() const { return notice_.word(); }
    void FormShow();
    // Stops the game and writes the settings file; the window's close handler.
    void FormClose();
    // What wurlo.ini keeps of the window, and its values put in force.
    Settings settings() const;
    void applySettings(const Settings &s);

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
    void changeEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    bool faceplateDrawn_ = false;
    void FormCreate();
    void gameOver(TickOutcome hit);
    void play(SoundEvent e);
    // A minimised or hidden window, or one whose keyboard focus went to
    // another program, pauses a running game, as Escape does.
    void pauseUnseen();
    enum class Shown { Start, Anleitung, Menu, Game, Pause, GameOver };
    // The display now shows `shown`: a screen reader is told.
    void setShown(Shown shown);
    // Tells a screen reader what the display now shows; spoken at once
    // unless `spoken` is false.
    void describeDisplay(bool spoken = true);
    QString soundNotice() const;
    // The keys' hints (and names) in the language in force.
    void translateKeys();
    Shown shown_ = Shown::Start;
    void showContrast();
    Contrast contrast_ = Contrast::System;
    // The free area of the screen the window is on.
    QRect availableArea() const;

    std::unique_ptr<Random> rnd_;
    std::unique_ptr<Sounds> sounds_;
    Canvas lcdCanvas_;
    bool closed_ = false;
    // Where FormShow put the window: the settings file's place, or the centre.
    QPoint placed_;
    Notice notice_;  // "Ton aus" over the display
    const char *anleitungCaption_ = nullptr;
    Speech *speech_ = nullptr;
};

extern TWurloWnd *WurloWnd;

}  // namespace wurlo
