#include "ui/platform/widgets/form.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

namespace wurlo {

Form::Form(QWidget *parent, const QString &caption, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(caption);
    setFixedSize(clientWidth, clientHeight);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

int Form::ShowModal()
{
    // QDialog::exec would return at once, and the window taken from under
    // the showing still open would leave its loop waiting for ever.
    if (open_)
        return Rejected;
    open_ = true;
    const int result = exec();
    open_ = false;
    // The splash alone would otherwise hold 0.3 MB for the rest of the game.
    destroy();
    return result;
}

void Form::done(int result)
{
    FormClose();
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
}

void Form::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();  // a dialog here closes by OK only
        return;
    }
    QDialog::keyPressEvent(e);
}

QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text, const LabelStyle &style)
{
    auto *label = new QLabel(text, parent);
    QFont f(style.family);
    f.setPixelSize(style.pixelSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    pal.setColor(QPalette::Window, Qt::black);
    label->setPalette(pal);
    label->setAutoFillBackground(!style.transparent);
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QLabel *makeLogo(QWidget *parent, int left, int top, const QPixmap &picture)
{
    auto *logo = new QLabel(parent);
    logo->setPixmap(picture);
    logo->move(left, top);
    logo->adjustSize();
    return logo;
}

QPushButton *makeOkButton(Form *form, const QRect &rect, const QIcon &icon)
{
    auto *ok = new QPushButton(icon, QStringLiteral("OK"), form);
    ok->setGeometry(rect);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    ok->setFont(f);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    return ok;
}

}  // namespace wurlo
