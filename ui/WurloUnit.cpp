#include "ui/WurloUnit.h"

#include "display/lcd.h"
#include "display/screens.h"
#include "ui/CrashUnit.h"
#include "ui/InfoUnit.h"
#include "ui/OptUnit.h"
#include "ui/RekUnit.h"
#include "ui/platform/application.h"
#include "ui/platform/form.h"
#include "ui/settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <chrono>

namespace wurlo {

TWurloWnd *WurloWnd = nullptr;

QPoint centredPosition(QSize screen)
{
    return {(screen.width() - kWindowWidth) / 2, (screen.height() - kWindowHeight) / 2};
}

TWurloWnd::TWurloWnd(std::unique_ptr<Random> rnd, std::unique_ptr<Sounds> sounds)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), rnd_(std::move(rnd)), sounds_(std::move(sounds)),
      lcdCanvas_(&lcd)
{
    setWindowTitle(QStringLiteral("Wurlo"));
    setWindowIcon(pngIcon(QStringLiteral(":/assets/icon.png")));
    setFixedSize(kWindowWidth, kWindowHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    QWidget::move(190, 111);

    disp = new PictureControl(this);  // the faceplate comes with drawFaceplate()
    // Creation order decides which spot lies above where two overlap.
    exit = new HotSpot(this, {232, 352, 65, 41}, QStringLiteral("Ende"));
    go = new HotSpot(this, {64, 352, 65, 41}, QStringLiteral("Spiel starten"));
    pop = new HotSpot(this, {80, 272, 49, 41}, QStringLiteral("Menü anzeigen / wählen"));
    move = new HotSpot(this, {337, 9, 24, 24}, QStringLiteral("Fenster verschieben"));
    up = new HotSpot(this, {160, 288, 49, 41}, QStringLiteral("Menü aufwärts"));
    dn = new HotSpot(this, {152, 328, 65, 41}, QStringLiteral("Menü abwärts"));
    sk2 = new HotSpot(this, {232, 272, 49, 41}, QStringLiteral("Pause"));
    help = new HotSpot(this, {337, 37, 24, 24}, QStringLiteral("Anleitung"));

    connect(exit, &HotSpot::click, this, [this] { guarded([this] { exitClick(); }); });
    connect(go, &HotSpot::click, this, [this] { guarded([this] { goClick(); }); });
    connect(pop, &HotSpot::mouseDown, this, [this] { guarded([this] { popMouseDown(); }); });
    connect(move, &HotSpot::mouseDown, this, [this] { guarded([this] { moveMouseDown(); }); });
    connect(move, &HotSpot::mouseMove, this, [this](QPoint p) { guarded([this, p] { moveMouseMove(p); }); });
    connect(move, &HotSpot::mouseUp, this, [this] { guarded([this] { moveMouseUp(); }); });
    connect(up, &HotSpot::mouseDown, this, [this] { guarded([this] { upMouseDown(); }); });
    connect(dn, &HotSpot::mouseDown, this, [this] { guarded([this] { dnMouseDown(); }); });
    connect(sk2, &HotSpot::mouseDown, this, [this] { guarded([this] { sk2MouseDown(); }); });
    connect(help, &HotSpot::mouseDown, this, [this] { guarded([this] { helpMouseDown(); }); });

    Timer1.setEnabled(false);
    Timer1.setInterval(125);
    Timer1.OnTimer = [this] { guarded([this] { Timer1Timer(); }); };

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
        sounds_ = std::make_unique<SoundPlayer>();
    setDefaults(g);
}

void TWurloWnd::drawFaceplate()
{
    disp->setPicture(QImage(QStringLiteral(":/assets/faceplate.png")));
    lcd = makeLcd();
    Init();
    drawStartScreen(lcdCanvas_);
    present();
}

void TWurloWnd::Init()
{
    wurlo::Init(g);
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
    presentLcd(disp->picture(), lcd);
    disp->update(QRect(kLcdOrigin, QSize(kLcdWidth, kLcdHeight)));
}

void TWurloWnd::Anleitung(const QString &caption)
{
    drawAnleitung(lcdCanvas_, caption);
    present();
}

void TWurloWnd::menu(int top, int row)
{
    g.menusel = drawMenu(lcdCanvas_, top, row, g.menutext);
    present();
}

void TWurloWnd::Timer1Timer()
{
    if (closed_)
        return;
    const TickResult r = tick(g, Timer1.Interval(), *rnd_);
    if (r.ate)
        sounds_->play(SoundEvent::Eat);
    for (int i = 0; i < r.changedCount; ++i)
        Draw(r.changed[size_t(i)].x, r.changed[size_t(i)].y);
    if (r.outcome == TickOutcome::Moved)
        present();
    else if (r.hit())
        gameOver(r.message());
}

void TWurloWnd::gameOver(const char *message)
{
    TCrashWnd &crash = *CrashWnd;
    crash.rek->hide();
    setLabelText(crash.mld, QString::fromUtf8(message));
    Timer1.setEnabled(false);
    sounds_->play(SoundEvent::Crash);
    setLabelText(crash.scr, QString::number(g.punkte) + QStringLiteral(" Punkte"));
    if (g.punkte > g.rekord) {
        crash.rek->show();
        g.rekord = g.punkte;
        sounds_->play(SoundEvent::Record);
    }
    crash.setTop(Top() + 154);
    crash.setLeft(Left() - 61);
    crash.ShowModal();
    g.menutop = 0;
    g.menurow = 0;
}

char gameKeyFor(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Up: return '8';
    case Qt::Key_Down: return '2';
    case Qt::Key_Left: return '4';
    case Qt::Key_Right: return '6';
    default: break;
    }
    if (modifiers & Qt::KeypadModifier) {
        // The keypad with Num Lock off steers as the digits printed on it.
        switch (key) {
        case Qt::Key_Home: return '7';
        case Qt::Key_PageUp: return '9';
        case Qt::Key_Clear: return '5';
        case Qt::Key_End: return '1';
        case Qt::Key_PageDown: return '3';
        default: break;
        }
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9'))
        return char(text[0].unicode());
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return char('1' + (key - Qt::Key_1));
    return 0;
}

void TWurloWnd::keyPressEvent(QKeyEvent *e)
{
    if (const char key = gameKeyFor(e->key(), e->modifiers(), e->text())) {
        guarded([this, key] { FormKeyPress(key); });
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TWurloWnd::FormKeyPress(char key)
{
    if (closed_)
        return;
    if (key == 13 && !Timer1.Enabled()) {
        if (!g.paused) {
            Init();
            setpoint();
        }
        g.paused = false;
        Timer1.setEnabled(true);
    }
    if (key == 27) {
        if (Timer1.Enabled()) {
            g.paused = true;
            Timer1.setEnabled(false);
            drawPause(disp->canvas());
            disp->update(QRect(kLcdOrigin, QSize(kLcdWidth, kLcdHeight)));
        } else if (g.paused) {
            g.paused = false;
            Timer1.setEnabled(true);
            present();
        }
    }
    if (!Timer1.Enabled())
        return;
    if (key < '1' || key > '9')
        return;
    // Judged against the head's last move, never against dir: the creature
    // can't turn back onto its neck however fast keys come.
    const int32_t h = g.board.at(g.headx, g.heady);
    const bool horizontal = h == kHeadLeft || h == kHeadRight;
    const bool vertical = h == kHeadUp || h == kHeadDown;
    switch (key) {
    case '1': if (horizontal) g.dir = kDown; else if (vertical) g.dir = kLeft; break;
    case '3': if (horizontal) g.dir = kDown; else if (vertical) g.dir = kRight; break;
    case '7': if (horizontal) g.dir = kUp; else if (vertical) g.dir = kLeft; break;
    case '9': if (horizontal) g.dir = kUp; else if (vertical) g.dir = kRight; break;
    case '2':
    case '5': if (h != kHeadUp) g.dir = kDown; break;
    case '4': if (h != kHeadRight) g.dir = kLeft; break;
    case '6': if (h != kHeadLeft) g.dir = kRight; break;
    case '8': if (h != kHeadDown) g.dir = kUp; break;
    default: break;
    }
}

void TWurloWnd::FormShow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = centredPosition(screen ? screen->geometry().size() : QSize(kWindowWidth, kWindowHeight));
    Settings s{g.toleranz, Timer1.Interval(), g.rekord, centre.x(), centre.y()};
    if (loadSettings(QString::fromLatin1(kSettingsFile), s)) {
        g.toleranz = s.toleranz;
        Timer1.setInterval(s.interval);
        g.rekord = s.rekord;
    }
    // Off the screen is allowed, beyond what the window system can address is
    // not: that keeps every later offset from the window's edges in range.
    setTop(std::clamp(s.top, -32768, 32767));
    setLeft(std::clamp(s.left, -32768, 32767));
    showInfo();  // the splash; the main window appears once it is closed
}

void TWurloWnd::closeEvent(QCloseEvent *e)
{
    if (!closed_)
        FormClose();
    e->accept();
}

void TWurloWnd::FormClose()
{
    closed_ = true;
    Timer1.setEnabled(false);  // no tick may draw into the freed display
    lcd = QImage();
    saveSettings(QString::fromLatin1(kSettingsFile), {g.toleranz, Timer1.Interval(), g.rekord, Left(), Top()});
}

void TWurloWnd::goClick()
{
    if (!Timer1.Enabled())
        FormKeyPress(13);
}

void TWurloWnd::exitClick()
{
    close();
}

void TWurloWnd::sk2MouseDown()
{
    FormKeyPress(27);
}

bool TWurloWnd::gameUnderWay() const
{
    return Timer1.Enabled() || g.paused;
}

void TWurloWnd::upMouseDown()
{
    if (gameUnderWay())
        return;
    if (g.menurow != 0)
        --g.menurow;
    else
        g.menutop = (g.menutop + 5) % 6;
    menu(g.menutop, g.menurow);
}

void TWurloWnd::dnMouseDown()
{
    if (gameUnderWay())
        return;
    if (g.menurow == 2)
        g.menutop = (g.menutop + 1) % 6;
    else
        ++g.menurow;
    menu(g.menutop, g.menurow);
}

void TWurloWnd::popMouseDown()
{
    if (gameUnderWay())
        return;
    switch (g.menusel) {
    case -1: menu(g.menutop, g.menurow); break;
    case 0:
        OptWnd->setTop(Top() + 204);
        OptWnd->setLeft(Left() + 65);
        OptWnd->ShowModal();
        break;
    case 1:
        g.menusel = -1;
        goClick();
        break;
    case 2:
        RekWnd->setTop(Top() + 151);
        RekWnd->setLeft(Left() - 67);
        RekWnd->ShowModal();
        break;
    case 3:
        g.menusel = -1;
        Anleitung(QStringLiteral("Zurück"));
        break;
    case 4: showInfo(); break;
    case 5: close(); break;
    default: break;
    }
}

void TWurloWnd::showInfo()
{
    InfoWnd->setTop(Top() + 139);
    InfoWnd->setLeft(Left() - 33);
    InfoWnd->ShowModal();
}

void TWurloWnd::helpMouseDown()
{
    if (gameUnderWay())
        return;
    g.menusel = -1;
    g.menutop = 0;
    g.menurow = 0;
    Anleitung(QStringLiteral("Menü"));
}

void TWurloWnd::moveMouseDown()
{
    g.dragging = true;
}

void TWurloWnd::moveMouseUp()
{
    g.dragging = false;
}

int dragLimit(int wanted, int limit)
{
    if (wanted <= 0)
        return 0;
    return wanted < limit ? wanted : limit;
}

void TWurloWnd::moveMouseMove(QPoint p)
{
    if (!g.dragging)
        return;
    // The icon's point (11,11) follows the pointer; the window stays on screen.
    const int newTop = Top() + p.y() - 11;
    const int newLeft = Left() + p.x() - 11;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(kWindowWidth, kWindowHeight);
    setTop(dragLimit(newTop, size.height() - 462));
    setLeft(dragLimit(newLeft, size.width() - 371));
}

}  // namespace wurlo
