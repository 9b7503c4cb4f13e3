/*
 * Puts a one-shot event filter on the widget; its first paint event queues the work on the event
 * loop and retires the filter.
 */
#include "ui/platform/process/firstpaint.h"

#include <QEvent>
#include <QTimer>

namespace wurlo {

void afterFirstPaint(QWidget *w, std::function<void()> f)
{
    struct Watch : QObject {
        std::function<void()> f;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                // Queued: runs once this paint has been handed to the screen.
                QTimer::singleShot(0, std::move(f));
                deleteLater();
            }
            return false;
        }
    };
    auto *watch = new Watch;
    watch->f = std::move(f);
    // Owned by the widget: if that dies unpainted, the work is dropped unrun.
    watch->setParent(w);
    w->installEventFilter(watch);
}

}  // namespace wurlo
