#include "ui/platform/widgets/form.h"

#include "ui/platform/widgets/zoom.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <utility>

namespace wurlo {

namespace {

// A frame around the control with the focus, two pixels wide, outside it,
// in the yellow of the dialogs' titles: plain on their black.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPainterPath frame;
        const int w = zoomed(kWidth);
        frame.addRect(rect());
        frame.addRect(rect().adjusted(w, w, -w, -w));
        p.fillPath(frame, QColor(255, 255, 0));
    }

public:
    static constexpr int kWidth = 2;  // at 1x
};

bool &fontsOnShow()
{
    static bool on = false;
    return on;
}

}  // namespace

void setFontsOnShow(bool on)
{
    fontsOnShow() = on;
}

Form::Form(QWidget *parent, const QString &caption, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), fontsWait_(fontsOnShow())
{
    setWindowTitle(caption);
    setZoomedFixedSize(this, QSize(clientWidth, clientHeight));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::placeBy(QPoint main, QPoint offset)
{
    setTop(main.y() + zoomed(offset.y()));
    setLeft(main.x() + zoomed(offset.x()));
}

int Form::ShowModal()
{
    // QDialog::exec would return at once, and the window taken from under
    // the showing still open would leave its loop waiting for ever.
    if (open_)
        return Rejected;
    open_ = true;
    if (!fontsReady()) {
        show();  // the window is mapped here, its first paint comes in exec
        readyFonts();
    }
    const int result = exec();
    open_ = false;
    // The splash alone would otherwise hold 0.3 MB for the rest of the game.
    destroy();
    return result;
}

void Form::whenFontsReady(std::function<void()> f)
{
    if (fontsWait_)
        afterFonts_.push_back(std::move(f));
    else
        f();
}

void Form::readyFonts()
{
    fontsWait_ = false;
    // In the order asked: each label's font and size before the form's own
    // placing by them.
    for (const auto &f : std::exchange(afterFonts_, {}))
        f();
}

void Form::done(int result)
{
    FormClose();
    tabbed_ = false;
    if (focusMark_)
        focusMark_->hide();  // each opening starts without it
    QDialog::done(result);
}

void Form::showEvent(QShowEvent *e)
{
    // Only the program's own showing opens the dialog. A spontaneous show
    // event is the window system mapping it again (restored from minimised):
    // the show handler would throw away what the player has set since.
    const bool opening = !e->spontaneous();
    if (opening)
        FormShow();
    QDialog::showEvent(e);
    if (!opening)
        return;
    // The OK button holds the focus whenever a dialog opens.
    for (auto *button : findChildren<QPushButton *>())
        if (button->isDefault())
            button->setFocus();
    for (QWidget *control : findChildren<QWidget *>())
        if (control->focusPolicy() & Qt::TabFocus)
            control->installEventFilter(this);  // again on a later opening: no second one
}

bool Form::eventFilter(QObject *watched, QEvent *e)
{
    // Qt itself moves the focus "by Tab" as a dialog opens: only a Tab the
    // player pressed counts.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            tabbed_ = true;
    }
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && tabbed_)
            markFocus(static_cast<QWidget *>(watched));
        else if (reason == Qt::MouseFocusReason && focusMark_)
            focusMark_->hide();
        else if (focusMark_ && focusMark_->isVisible())
            markFocus(static_cast<QWidget *>(watched));
    }
    return QDialog::eventFilter(watched, e);
}

void Form::markFocus(QWidget *focused)
{
    if (!focusMark_)
        focusMark_ = new FocusMark(this);
    const int w = zoomed(FocusMark::kWidth);
    focusMark_->setGeometry(focused->geometry().adjusted(-w, -w, w, w));
    focusMark_->raise();
    focusMark_->show();
}

void Form::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();  // a dialog here closes by OK only
        return;
    }
    QDialog::keyPressEvent(e);
}

QFont formFont(const QString &family)
{
    // For a family its database lacks ("Arial" on Linux) Qt asks fontconfig
    // for a whole list of stand-ins (millions of instructions a face, while
    // the splash waits) and then takes the first substitute given for it
    // anyway: asked for by that substitute, the same face comes at once.
    static const QStringList families = QFontDatabase::families();
    const auto has = [](const QString &name) { return families.contains(name, Qt::CaseInsensitive); };
    if (!has(family))
        for (const QString &substitute : QFont::substitutes(family))
            if (has(substitute))
                return QFont(substitute);
    return QFont(family);
}

namespace {

std::function<QColor(const QColor &)> &labelColorFilter()
{
    static std::function<QColor(const QColor &)> filter;
    return filter;
}

// The colour a label was given, kept beside the one it shows.
constexpr const char *kGivenColor = "wurloGivenColor";

void showLabelColor(QLabel *label)
{
    const QColor given = label->property(kGivenColor).value<QColor>();
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, labelColorFilter() ? labelColorFilter()(given) : given);
    label->setPalette(pal);
}

}  // namespace

void setLabelColorFilter(std::function<QColor(const QColor &)> shown)
{
    labelColorFilter() = std::move(shown);
}

void refreshLabelColors(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->property(kGivenColor).isValid())
            showLabelColor(label);
}

namespace {

// The form whose fonts `w` waits for, if it waits.
Form *waitingForm(QWidget *w)
{
    auto *form = qobject_cast<Form *>(w);
    return form && !form->fontsReady() ? form : nullptr;
}

}  // namespace

QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text, const LabelStyle &style)
{
    auto *label = new QLabel(text, parent);
    const auto setFont = [label, style] {
        QFont f = formFont(style.family);
        f.setBold(style.bold);
        f.setItalic(style.italic);
        label->setFont(f);
        setZoomedFontSize(label, style.pixelSize);
        label->adjustSize();
    };
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    label->setPalette(pal);
    setLabelColor(label, style.color);
    label->setAutoFillBackground(!style.transparent);
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    label->setTextFormat(Qt::PlainText);
    label->move(zoomed(QPoint(left, top)));
    onZoom(label, [label, left, top] {
        label->move(zoomed(QPoint(left, top)));
        if (!waitingForm(label->parentWidget()))  // else sized with its font
            label->adjustSize();
    });
    if (Form *form = waitingForm(parent)) {
        // A label never resized is sized by Qt as it is shown, in the
        // default font: that would read the fonts after all.
        label->resize(0, 0);
        form->whenFontsReady(setFont);
    } else
        setFont();
    return label;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (!waitingForm(label->parentWidget()))  // else sized with its font
        label->adjustSize();
}

int labelWidthFor(const QLabel *label, const QString &text)
{
    QLabel probe(text);
    probe.setFont(label->font());
    probe.setTextFormat(label->textFormat());
    probe.setAlignment(label->alignment());
    probe.setContentsMargins(label->contentsMargins());
    probe.setMargin(label->margin());
    probe.setIndent(label->indent());
    return probe.sizeHint().width();  // what adjustSize gives a label in a dialog
}

void setLabelColor(QLabel *label, const QColor &color)
{
    label->setProperty(kGivenColor, color);
    showLabelColor(label);
}

QLabel *makeLogo(QWidget *parent, int left, int top, const std::function<QPixmap()> &picture)
{
    auto *logo = new QLabel(parent);
    const auto show = [logo, left, top, picture] {
        logo->setPixmap(picture());
        logo->move(zoomed(QPoint(left, top)));
        logo->adjustSize();
    };
    show();
    onZoom(logo, show);
    return logo;
}

QPushButton *makeOkButton(Form *form, const QRect &rect, const std::function<QIcon()> &icon)
{
    auto *ok = new QPushButton(icon ? icon() : QIcon(), QStringLiteral("OK"), form);
    setZoomedGeometry(ok, rect);
    form->whenFontsReady([ok] {
        ok->setFont(formFont(QStringLiteral("MS Sans Serif")));
        setZoomedFontSize(ok, 11);
    });
    // At 1x the style's own icon size, as ever.
    const auto iconSize = [ok] {
        ok->setIconSize(QSize());
        if (windowZoom() > 1)
            ok->setIconSize(zoomed(ok->iconSize()));
    };
    iconSize();
    onZoom(ok, [ok, icon, iconSize] {
        if (icon)
            ok->setIcon(icon());
        iconSize();
    });
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    return ok;
}

}  // namespace wurlo
