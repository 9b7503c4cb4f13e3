#include "ui/speech.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace wurlo {

namespace spoken {

QString score(int32_t punkte)
{
    return QCoreApplication::translate("wurlo::Speech", "%1 Punkte").arg(punkte);
}

QString scoreAndBest(int32_t punkte, int32_t rekord)
{
    return QCoreApplication::translate("wurlo::Speech", "%1 Punkte, Rekord %2 Punkte").arg(punkte).arg(rekord);
}

QString gameOverName(const QString &caption, const QString &title)
{
    return caption + QLatin1Char(' ') + title;
}

QString gameOverDescription(int32_t punkte, bool record)
{
    // The dialog's message is read by the reader itself, between its name
    // and this.
    return score(punkte) + (record ? QCoreApplication::translate("wurlo::Speech", ". Neuer Rekord!") : QStringLiteral("."));
}

QString logo()
{
    return QCoreApplication::translate("wurlo::Speech", "Bild von Wurlo");
}

QString bestScoreName(const QString &caption)
{
    // The caption as it reads, without its colon and its double blank.
    return caption.simplified().remove(QLatin1Char(':'));
}

QString bestScoreDescription(int32_t rekord)
{
    return score(rekord);
}

}  // namespace spoken

namespace {

const char *const kAnnouncer = "wurloAnnouncer";
const char *const kFrame = "wurloFrame";
const char *const kCurrent = "wurloCurrent";

// Holds the words it was named with; it has the reader's focus while it is
// the last one that spoke and its window has the keyboard's.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    // A filler: Orca says its name alone, without a role.
    explicit AnnouncerAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Client) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->property(kAnnouncer).toString();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        s.focused = widget()->property(kCurrent).toBool() && widget()->isActiveWindow();
        return s;
    }
};

// Asked by Qt only once an assistive technology is listening.
QAccessibleInterface *speechAccessible(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (w->property(kAnnouncer).isValid())
        return new AnnouncerAccessible(w);
    if (w->property(kFrame).toBool())
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

Speech::Listening listening = &QAccessible::isActive;

}  // namespace

void Speech::setListening(Listening l)
{
    listening = l ? l : &QAccessible::isActive;
}

Speech::Speech(QWidget *window) : QObject(window), window_(window)
{
    static const bool factory = (QAccessible::installFactory(speechAccessible), true);
    Q_UNUSED(factory);
    window_->setProperty(kFrame, true);
    window_->installEventFilter(this);
}

void Speech::tell(const QString &screen)
{
    screen_ = screen;
    announce(screen_);
}

void Speech::say(const QString &words)
{
    announce(words);
}

bool Speech::eventFilter(QObject *watched, QEvent *e)
{
    // After the window system's own news of the window: a reader that hears
    // of the focus inside a window before it hears the window is active
    // drops it.
    if (watched == window_ && e->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, [this] { announce(screen_); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, e);
}

void Speech::announce(const QString &words)
{
    if (!listening() || !window_->isActiveWindow() || words.isEmpty())
        return;
    // A new announcer each time: the reader speaks a focus that moves to
    // another object, and one that comes back to the object it was last on
    // after it skipped others (Orca passes over focus events that a newer
    // one follows) is not spoken. The one before stays until the next, so
    // the reader never hears of a focus on an object already gone.
    delete announcers_[0];
    announcers_[0] = announcers_[1];
    if (announcers_[0])
        announcers_[0]->setProperty(kCurrent, false);
    auto *now = new QWidget(window_);
    now->setGeometry(0, 0, 1, 1);  // paints nothing, takes no click and no key
    now->setAttribute(Qt::WA_TransparentForMouseEvents);
    now->setFocusPolicy(Qt::NoFocus);
    now->setProperty(kAnnouncer, words);
    now->setProperty(kCurrent, true);
    now->show();
    announcers_[1] = now;
    QAccessibleEvent focus(now, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    emit announced(now);
}

}  // namespace wurlo
