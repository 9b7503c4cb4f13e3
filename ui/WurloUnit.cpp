#include "ui/WurloUnit.h"

#include "assets/art.h"
#include "display/faceplate.h"
#include "display/lcd.h"
#include "display/screens.h"
#include "ui/CrashUnit.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/contrast.h"
#include "ui/gamepad.h"
#include "ui/language.h"
#include "ui/pictures.h"
#include "ui/placement.h"
#include "ui/platform/process/application.h"
#include "ui/platform/widgets/form.h"
#include "ui/platform/widgets/systemcontrast.h"
#include "ui/platform/widgets/zoom.h"
#include "ui/settings.h"
#include "ui/sounds.h"
#include "ui/speech.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <string>

namespace wurlo {

TWurloWnd *WurloWnd = nullptr;

TWurloWnd::TWurloWnd(std::unique_ptr<Random> rnd, std::unique_ptr<Sounds> sounds)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      disp(new PictureControl(this)),  // the faceplate comes with drawFaceplate()
      rnd_(std::move(rnd)), sounds_(std::move(sounds)), lcdCanvas_(&lcd), notice_(disp)
{
    setWindowTitle(QStringLiteral("Wurlo"));
    setWindowIcon(programIcon());
    setZoomedFixedSize(this, kWindowSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    // Creation order decides which spot lies above where two overlap.
    exit = new HotSpot(this, faceplate::kRedKey, QString());
    go = new HotSpot(this, faceplate::kGreenKey, QString());
    pop = new HotSpot(this, faceplate::kLeftSoftkey, QString());
    move = new HotSpot(this, faceplate::kMoveIcon, QString());
    up = new HotSpot(this, faceplate::kRockerUp, QString());
    dn = new HotSpot(this, faceplate::kRockerDown, QString());
    sk2 = new HotSpot(this, faceplate::kRightSoftkey, QString());
    help = new HotSpot(this, faceplate::kHelpIcon, QString());
    translateKeys();  // each key's hint, its name for a screen reader
    speech_ = new Speech(this);

    // Each key's handlers, every one guarded: a program error is reported,
    // never thrown into Qt's event loop.
    enum class On { Click, Down, Up };
    const struct {
        HotSpot *spot;
        On on;
        void (TWurloWnd::*handler)();
    } handlers[] = {
        {exit, On::Click, &TWurloWnd::exitClick},  {go, On::Click, &TWurloWnd::goClick},
        {pop, On::Down, &TWurloWnd::popMouseDown}, {move, On::Down, &TWurloWnd::moveMouseDown},
        {move, On::Up, &TWurloWnd::moveMouseUp},   {up, On::Down, &TWurloWnd::upMouseDown},
        {dn, On::Down, &TWurloWnd::dnMouseDown},   {sk2, On::Down, &TWurloWnd::sk2MouseDown},
        {help, On::Down, &TWurloWnd::helpMouseDown},
    };
    for (const auto &h : handlers) {
        const auto run = [this, handler = h.handler] { guarded([this, handler] { (this->*handler)(); }); };
        switch (h.on) {
        case On::Click: connect(h.spot, &HotSpot::click, this, run); break;
        case On::Down: connect(h.spot, &HotSpot::mouseDown, this, run); break;
        case On::Up: connect(h.spot, &HotSpot::mouseUp, this, run); break;
        }
    }
    connect(move, &HotSpot::mouseMove, this, [this](QPoint p) { guarded([this, p] { moveMouseMove(p); }); });
    connect(disp, &PictureControl::pressed, this, [this](QPoint p) { guarded([this, p] { dispMouseDown(p); }); });
    // Said as the word appears; its going shows nothing the reader has not
    // already said.
    notice_.OnChange = [this] { describeDisplay(!notice_.word().isEmpty()); };
    // The system's mode switched on or off: shown at once, unless the
    // player's own choice stands.
    onSystemContrastChange(this, [this] { guarded([this] { showContrast(); }); });
    // A pad's inputs act as keys; one pulled out pauses, as a hidden window does.
    playWithGamepads(this, [this] { guarded([this] { pauseUnseen(); }); });

    Timer1.setEnabled(false);
    Timer1.setInterval(kDefaultInterval);
    Timer1.OnTimer = [this] {
        try {
            Timer1Timer();
        } catch (const std::exception &e) {
            // A tick that broke a rule of the game would break it again on
            // every later tick: the game stops before the player is told.
            Timer1.setEnabled(false);
            reportError(e);
        }
    };

    FormCreate();
}

TWurloWnd::~TWurloWnd() = default;

void TWurloWnd::FormCreate()
{
    if (!rnd_) {
        const auto seed = uint32_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        rnd_ = std::make_unique<MtRandom>(seed);
    }
    if (!sounds_)
        sounds_ = std::make_unique<SoundPlayer>(soundFor);
    dragging = false;
    setDefaults(g);
}

void TWurloWnd::drawFaceplate()
{
    faceplateDrawn_ = true;
    disp->setPicture(art::load(art::kFaceplate));
    // Sharp on high-dpi screens; the display keeps its pixels, each enlarged.
    disp->setHiResArt(hiResArt(art::kFaceplate), faceplate::kDisplay);
    lcd = makeLcd();
    Init();
    drawStartScreen(lcdCanvas_);
    present();
    setShown(Shown::Start);
}

void TWurloWnd::Init()
{
    // Inside the class a plain Init would find this method first, so the game's own function is
    // named with its namespace.
    wurlo::Init(g);
    // -1 stands for no menu on the display: the next press of the left softkey opens the menu
    // instead of choosing an entry.
    menusel = -1;
    resetLcd(lcd);
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y)
            Draw(x, y);
}

void TWurloWnd::setpoint()
{
    const Cell c = wurlo::setpoint(g, *rnd_);
    Draw(c.x, c.y);
}

void TWurloWnd::Draw(int x, int y)
{
    const int32_t code = g.board.at(x, y);  // range-checked before any pixel changes
    drawCell(lcdCanvas_, x, y, code);
}

void TWurloWnd::present()
{
    notice_.present(presentLcd(disp->picture(), lcd));
}

void TWurloWnd::Anleitung(const char *caption)
{
    anleitungCaption_ = caption;
    drawAnleitung(lcdCanvas_, screenText(caption));
    present();
    setShown(Shown::Anleitung);
}

void TWurloWnd::menu(int top, int row)
{
    // The window keeps the menu position and never lets it go negative; a
    // negative one is a program error, not something to wrap around.
    if (top < 0 || row < 0)
        throw RangeError("menu position (" + std::to_string(top) + ", " + std::to_string(row) + ") is negative");
    menusel = drawMenu(lcdCanvas_, top, row);
    present();
    setShown(Shown::Menu);
}

void TWurloWnd::Timer1Timer()
{
    if (closed_)
        return;
    const TickResult r = tick(g, Timer1.Interval(), *rnd_);
    if (r.ate) {
        play(SoundEvent::Eat);
        describeDisplay();  // the new score
    }
    for (int i = 0; i < r.changedCount; ++i)
        Draw(r.changed[size_t(i)].x, r.changed[size_t(i)].y);
    // Changed cells are in lcd by now, but they reach the faceplate only after a move. On a hit
    // the display keeps the last picture presented while the dialog is open.
    if (r.outcome == TickOutcome::Moved)
        present();
    else if (r.hit())
        gameOver(r.outcome);
}

void TWurloWnd::gameOver(TickOutcome hit)
{
    TCrashWnd &crash = *CrashWnd;
    crash.showHit(hit);
    Timer1.setEnabled(false);
    play(SoundEvent::Crash);
    setShown(Shown::GameOver);
    const bool record = g.punkte > g.rekord;
    crash.showScore(g.punkte, record);
    if (record) {
        g.rekord = g.punkte;
        play(SoundEvent::Record);
    }
    crash.showAt(pos());
    menutop = 0;
    menurow = 0;
}

void TWurloWnd::keyPressEvent(QKeyEvent *e)
{
    // Before the game's own keys: Ctrl+0 is no 0, nor Ctrl+Minus anything.
    if (const ZoomKey key = zoomKeyFor(e->key(), e->modifiers()); key != ZoomKey::None) {
        guarded([this, key] { zoomBy(key); });
        e->accept();
        return;
    }
    if (menusel >= 0 && !gameUnderWay())
        if (const HandsetKey key = menuArrowFor(e->key(), e->modifiers()); key != HandsetKey::None) {
            guarded([this, key] { handsetKey(key); });
            e->accept();
            return;
        }
    if (const char key = gameKeyFor(e->key(), e->modifiers(), e->text())) {
        guarded([this, key] { FormKeyPress(key); });
        e->accept();
        return;
    }
    if (const HandsetKey key = handsetKeyFor(e->key(), e->modifiers()); key != HandsetKey::None) {
        // A held M, L or H would switch many times a second.
        if (!((key == HandsetKey::Sound || key == HandsetKey::Language || key == HandsetKey::Contrast)
              && e->isAutoRepeat()))
            guarded([this, key] { handsetKey(key); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TWurloWnd::handsetKey(HandsetKey key)
{
    switch (key) {
    case HandsetKey::Menu: pop->press(); break;
    case HandsetKey::Up: up->press(); break;
    case HandsetKey::Down: dn->press(); break;
    case HandsetKey::Help: help->press(); break;
    case HandsetKey::Exit: exit->press(); break;
    case HandsetKey::Sound: toggleSound(); break;
    case HandsetKey::Score: speech_->say(spoken::scoreAndBest(g.punkte, g.rekord)); break;
    case HandsetKey::Language: switchLanguage(); break;
    case HandsetKey::Contrast: switchContrast(); break;
    case HandsetKey::None: break;
    }
}

void TWurloWnd::play(SoundEvent e)
{
    if (!soundOff)
        sounds_->play(e);
}

void TWurloWnd::toggleSound()
{
    if (closed_)
        return;
    soundOff = !soundOff;
    if (soundOff)
        sounds_->stop();
    // While a game runs the word stands beside the board, never over it.
    notice_.show(soundNotice(), Timer1.Enabled());
}

QString TWurloWnd::soundNotice() const
{
    return soundOff ? tr("Ton aus") : tr("Ton an");
}

void TWurloWnd::switchLanguage()
{
    if (closed_ || gameUnderWay())
        return;
    setLanguage(otherLanguage(language()));
    if (disp->picture().isNull())
        return;  // the display is drawn in the new language when it comes
    if (!notice_.word().isEmpty())
        notice_.show(soundNotice());
    switch (shown_) {
    case Shown::Start:
        drawStartScreen(lcdCanvas_);
        present();
        break;
    case Shown::Anleitung: Anleitung(anleitungCaption_); break;
    case Shown::Menu:
        if (menusel >= 0)
            menu(menutop, menurow);
        break;
    default: break;  // the board after a game: no words on it
    }
    describeDisplay();
}

void TWurloWnd::switchContrast()
{
    if (closed_)
        return;
    contrast_ = toggled(contrast_, systemHighContrast());
    showContrast();
}

bool TWurloWnd::inHighContrast() const
{
    return highContrast(contrast_, systemHighContrast());
}

void TWurloWnd::showContrast()
{
    wurlo::showContrast(this, disp, inHighContrast());
}

QRect TWurloWnd::availableArea() const
{
    const QScreen *on = QGuiApplication::screenAt(geometry().center());
    if (!on)
        on = screen();
    return on ? on->availableGeometry() : kNoMonitor;
}

void TWurloWnd::zoomBy(ZoomKey key)
{
    if (closed_)
        return;
    zoomTo(zoomAfter(key, windowZoom(), zoomCap(availableArea().size())));
}

void TWurloWnd::zoomTo(int zoom)
{
    const QRect area = availableArea();
    zoom = std::clamp(zoom, 1, zoomCap(area.size()));
    if (zoom == windowZoom())
        return;
    // To its place first, then to its size: at no moment does the window
    // reach past the free area, not even while it grows near its edge.
    QWidget::move(zoomedPlace(pos(), kWindowSize * zoom, area));
    setWindowZoom(zoom);
    applyZoom(this);  // the dialogs are the window's children: they follow
}

void TWurloWnd::dispMouseDown(QPoint pos)
{
    if (closed_ || !Timer1.Enabled() || !faceplate::kDisplay.contains(pos))
        return;
    // Taking off the display's corner and dividing by kCellSize turns the pressed pixel into a
    // board column and row. keyForPress() compares them with the head's cell and gives a steering
    // key, or zero for none.
    const QPoint at = pos - faceplate::kDisplay.topLeft();
    if (const char key = keyForPress(g.board.at(g.headx, g.heady), g.headx, g.heady, at.x() / kCellSize,
                                     at.y() / kCellSize))
        FormKeyPress(key);
}

void TWurloWnd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        translateKeys();
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        guarded([this] { pauseUnseen(); });
    // The keyboard gone to another program (none of the game's windows has
    // it); the game's own dialogs and tool-tips keep the game running.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && !QApplication::activeWindow())
        guarded([this] { pauseUnseen(); });
    QWidget::changeEvent(e);
}

void TWurloWnd::hideEvent(QHideEvent *e)
{
    guarded([this] { pauseUnseen(); });
    QWidget::hideEvent(e);
}

void TWurloWnd::translateKeys()
{
    // Beside each hint the keyboard's key that acts as the key, which a
    // screen reader tells with its press action.
    const struct {
        HotSpot *spot;
        QString hint, key;
    } keys[] = {
        {exit, tr("Ende"), tr("Strg+Q")},
        {go, tr("Spiel starten"), tr("Enter")},
        {pop, tr("Menü anzeigen / wählen"), tr("F10")},
        {move, tr("Fenster verschieben"), QString()},
        {up, tr("Menü aufwärts"), tr("Bild auf")},
        {dn, tr("Menü abwärts"), tr("Bild ab")},
        {sk2, tr("Pause"), tr("Escape")},
        {help, tr("Anleitung"), tr("F1")},
    };
    for (const auto &k : keys) {
        k.spot->setToolTip(k.hint);
        k.spot->setKeyName(k.key);
    }
}

void TWurloWnd::pauseUnseen()
{
    // Escape also resumes a paused game, so it is sent only while the timer runs. Otherwise a
    // second event for the same window, minimized and then hidden, would set the game going again
    // unseen.
    if (!closed_ && Timer1.Enabled())
        FormKeyPress(kEscape);
}

QStringList TWurloWnd::displayWords() const
{
    QStringList words;
    if (!notice_.word().isEmpty())
        words << notice_.word() + u'.';
    switch (shown_) {
    case Shown::Start: words += startScreenWords(); break;
    case Shown::Anleitung: words += anleitungWords(screenText(anleitungCaption_)); break;
    case Shown::Menu:
        if (menusel >= 0)
            words += menuWords(menusel);
        break;
    case Shown::Game: words += gameWords(g.punkte); break;
    case Shown::Pause: words += pauseWords(g.punkte); break;
    case Shown::GameOver: words += gameOverWords(g.punkte); break;
    }
    return words;
}

QString TWurloWnd::displayText() const
{
    return displayWords().join(u' ');
}

void TWurloWnd::setShown(Shown shown)
{
    shown_ = shown;
    describeDisplay();
}

void TWurloWnd::describeDisplay(bool spoken)
{
    // Qt passes the change on only while a screen reader listens.
    const QString text = displayText();
    disp->setAccessibleName(text);
    if (spoken)
        speech_->tell(text);
    else
        speech_->keep(text);
}

void TWurloWnd::FormKeyPress(char key)
{
    if (closed_)
        return;
    if (key == kEnter && !Timer1.Enabled()) {
        if (!paused) {
            Init();
            setpoint();
        }
        paused = false;
        Timer1.setEnabled(true);
        setShown(Shown::Game);
    }
    if (key == kEscape) {
        if (Timer1.Enabled()) {
            paused = true;
            Timer1.setEnabled(false);
            Canvas face(&disp->picture());
            drawPause(face);
            notice_.present();
            setShown(Shown::Pause);
        } else if (paused) {
            paused = false;
            Timer1.setEnabled(true);
            present();
            setShown(Shown::Game);
        }
    }
    if (!Timer1.Enabled())
        return;
    if (key < '1' || key > '9')
        return;
    if (const auto dir = steer(g.board.at(g.headx, g.heady), key))
        g.dir = *dir;
}

void TWurloWnd::FormShow()
{
    // Without a file the game keeps its values and opens in the centre, at
    // the size --zoom asks for where the screen has room for it.
    Settings s = settings();
    const QPoint centre = centredPosition(
        monitors().front(),
        kWindowSize * std::min(askedZoom.value_or(1), zoomCap(QGuiApplication::primaryScreen()
                                                                  ? QGuiApplication::primaryScreen()->availableGeometry().size()
                                                                  : kWindowSize)));
    s.left = centre.x();
    s.top = centre.y();
    loadSettings(QString::fromLatin1(kSettingsFile), s);
    applySettings(s);
    showInfo();  // the splash; the main window appears once it is closed
}

Settings TWurloWnd::settings() const
{
    // Where the compositor put the window is unknown: keep the place read.
    const QPoint place = compositorPlacesWindows() ? placed_ : pos();
    Settings s;
    s.toleranz = g.toleranz;
    s.interval = Timer1.Interval();
    s.rekord = g.rekord;
    s.left = place.x();
    s.top = place.y();
    s.soundOff = soundOff;
    s.language = language();
    s.contrast = contrast_;
    s.zoom = windowZoom();
    return s;
}

void TWurloWnd::applySettings(const Settings &s)
{
    g.toleranz = s.toleranz;
    Timer1.setInterval(s.interval);
    g.rekord = s.rekord;
    // Off the screen is allowed, beyond what the window system can address is
    // not: that keeps every later offset from the window's edges in range.
    QPoint place(std::clamp(s.left, -32768, 32767), std::clamp(s.top, -32768, 32767));
    // A place whose move icon no monitor shows (saved on a larger screen, or
    // on one that went away) could never be dragged back. The compositor
    // ignores the place anyway: there it is kept for the next start.
    if (!compositorPlacesWindows())
        place = reachablePosition(monitors(), place);
    setTop(place.y());
    setLeft(place.x());
    zoomTo(askedZoom.value_or(s.zoom));
    placed_ = pos();
    soundOff = s.soundOff;
    setLanguage(askedLanguage.value_or(s.language));
    contrast_ = askedHighContrast ? Contrast::High : s.contrast;
    showContrast();
}

void TWurloWnd::closeEvent(QCloseEvent *e)
{
    if (!closed_)
        FormClose();
    e->accept();
    // The main window closed ends the game, whatever else is still shown: Qt
    // would otherwise wait for every other window to go first, and a dialog
    // left over from the moment of the close keeps an invisible game alive.
    // Before the main loop runs (the splash), this does nothing: the start
    // sees the window closed and ends there.
    QCoreApplication::quit();
}

void TWurloWnd::FormClose()
{
    closed_ = true;
    Timer1.setEnabled(false);  // no tick may draw into the freed display
    notice_.stop();
    lcd = QImage();
    saveSettings(QString::fromLatin1(kSettingsFile), settings());
}

// Starts a game or resumes a paused one; while one is running the green key does nothing.
void TWurloWnd::goClick()
{
    if (!Timer1.Enabled())
        FormKeyPress(kEnter);
}

void TWurloWnd::exitClick()
{
    close();
}

void TWurloWnd::sk2MouseDown()
{
    FormKeyPress(kEscape);
}

bool TWurloWnd::gameUnderWay() const
{
    // A finished game counts as neither, since gameOver() stops the timer and paused is false
    // while it runs. The menu keys then work again.
    return Timer1.Enabled() || paused;
}

void TWurloWnd::upMouseDown()
{
    if (gameUnderWay())
        return;
    // The selection moves within the three rows first; at the top row the list scrolls instead.
    // Adding 5 modulo 6 is one step back that never goes below zero: 3 becomes 2, and 0 becomes 5.
    if (menurow != 0)
        --menurow;
    else
        menutop = (menutop + 5) % 6;
    menu(menutop, menurow);
}

void TWurloWnd::dnMouseDown()
{
    if (gameUnderWay())
        return;
    // The third row is the last, so from there the list scrolls on and wraps round: menutop 5
    // becomes 0.
    if (menurow == 2)
        menutop = (menutop + 1) % 6;
    else
        ++menurow;
    // Also opens the menu if none is shown, with the selection already moved on by this press.
    menu(menutop, menurow);
}

void TWurloWnd::popMouseDown()
{
    if (gameUnderWay())
        return;
    switch (menusel) {
    case -1: menu(menutop, menurow); break;
    case 0: {
        const Options chosen = OptWnd->edit(pos(), {g.toleranz, Timer1.Interval()});
        g.toleranz = chosen.toleranz;
        Timer1.setInterval(chosen.interval);
        break;
    }
    case 1:
        menusel = -1;
        goClick();
        break;
    case 2: RekWnd->showBest(pos(), g.rekord); break;
    case 3:
        menusel = -1;
        Anleitung(kCaptionBack);
        break;
    case 4: showInfo(); break;
    case 5: close(); break;
    default: break;
    }
}

void TWurloWnd::showInfo()
{
    InfoWnd->showAbout(pos());
}

void TWurloWnd::helpMouseDown()
{
    if (gameUnderWay())
        return;
    menusel = -1;
    menutop = 0;
    menurow = 0;
    Anleitung(kCaptionMenu);
}

void TWurloWnd::moveMouseDown()
{
    if (compositorPlacesWindows()) {
        // The compositor carries the window along with the pointer.
        if (QWindow *window = windowHandle())
            window->startSystemMove();
        return;
    }
    // Set only where the program moves its own window; under a placing compositor it stays false
    // and moveMouseMove() does nothing.
    dragging = true;
}

void TWurloWnd::moveMouseUp()
{
    dragging = false;
}

void TWurloWnd::moveMouseMove(QPoint p)
{
    if (!dragging)
        return;
    // The icon's point (11,11) follows the pointer; the window stays on the
    // monitor under the pointer.
    const int grip = zoomed(11);
    const QPoint wanted(Left() + p.x() - grip, Top() + p.y() - grip);
    const QPoint pointer = pos() + move->pos() + p;
    const QPoint placed = dragPosition(monitors(), pointer, wanted, windowZoom());
    setTop(placed.y());
    setLeft(placed.x());
}

}  // namespace wurlo
