#pragma once
// Base of the game's dialogs: a borderless black window of a fixed client
// size, shown modally. Every way it closes (OK, Enter, the window manager)
// runs FormClose; Escape does not close it. Once the player moves the focus
// with Tab, a plain frame marks the control that has it.

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <vector>

namespace wurlo {

class Form : public QDialog {
    Q_OBJECT
public:
    // The client size at 1x; the dialog and all it holds follow the zoom
    // (ui/platform/widgets/zoom.h).
    Form(QWidget *parent, const QString &caption, int clientWidth, int clientHeight);

    int Left() const { return pos().x(); }
    int Top() const { return pos().y(); }
    void setLeft(int x) { QWidget::move(x, pos().y()); }
    void setTop(int y) { QWidget::move(pos().x(), y); }
    // Top edge, then left edge, `offset` (at 1x, zoomed) away from the main
    // window's top-left corner `main`, with no regard for the screen's edges.
    void placeBy(QPoint main, QPoint offset);
    // Shows the dialog until it closes. A closed dialog gives its window and
    // the pixels behind it back to the window system; showing it again makes
    // new ones. Asked while it is open, it returns QDialog::Rejected at once
    // and leaves the dialog open for the showing that waits for it.
    int ShowModal();

    void done(int result) override;

    // Runs `f` once the dialog's fonts are set: at once, or, for a dialog
    // made while fontsOnShow is on, when ShowModal has put its window on the
    // screen and before its first paint. Work that lays text out goes here.
    void whenFontsReady(std::function<void()> f);
    bool fontsReady() const { return !fontsWait_; }

protected:
    // Runs each time the program shows the dialog, before it is visible; not
    // when the window system merely maps it again.
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void markFocus(QWidget *focused);
    void readyFonts();

    bool open_ = false;  // in ShowModal
    bool fontsWait_;
    std::vector<std::function<void()>> afterFonts_;
    QWidget *focusMark_ = nullptr;  // made on the first move by keyboard
    bool tabbed_ = false;           // since the dialog opened
};

// While on, dialogs made leave their fonts until they are first shown:
// resolving a family reads the system's font list, and each size of a face
// costs a font match and its glyphs, none of which the window system needs
// to put the window up. The start turns it on for the splash only.
void setFontsOnShow(bool on);

struct LabelStyle {
    QString family;
    int pixelSize;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    bool transparent = false;  // else opaque black
};

// A font of `family`, or of the first of its substitutes (QFont's) that the
// system has, where it lacks that family.
QFont formFont(const QString &family);

// A single-line label that sizes itself to its text, growing to the right
// from its top-left corner. Places and sizes are at 1x, zoomed as the form is.
QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text, const LabelStyle &style);
// Sized to its text, unless its form waits for its fonts: then when they come.
void setLabelText(QLabel *label, const QString &text);
// The width `label` would take with `text`, in its font; it keeps its own.
int labelWidthFor(const QLabel *label, const QString &text);
void setLabelColor(QLabel *label, const QColor &color);
// Every label's colour is shown through `shown` (none: as given), from now
// on and, after refreshLabelColors, on the labels under `root` too.
void setLabelColorFilter(std::function<QColor(const QColor &)> shown);
void refreshLabelColors(QWidget *root);

// A picture at its natural size: a pixmap of device pixel ratio 2 (a @2x
// drawing) shows at half its pixel size, as sharp as the screen allows.
// `picture` is asked again at each zoom, for the drawing of its size.
QLabel *makeLogo(QWidget *parent, int left, int top, const std::function<QPixmap()> &picture);

// The dialogs' standard OK button with `icon` beside its text: default
// button, the only control that takes the focus. `icon` is asked again at
// each zoom, the icon's size zoomed.
QPushButton *makeOkButton(Form *form, const QRect &rect, const std::function<QIcon()> &icon = {});

}  // namespace wurlo
