#include "ui/notice.h"

#include "display/canvas.h"
#include "display/faceplate.h"
#include "display/screens.h"

#include <QPainter>
#include <QTimer>

namespace wurlo {

Notice::Notice(PictureControl *face, int time) : face_(face), time_(time) {}

Notice::~Notice() = default;

void Notice::show(const QString &word)
{
    if (face_->picture().isNull())
        return;  // nothing on the screen yet to tell it on
    if (!word_.isEmpty())  // the word changes, what lies beneath stays
        uncover();
    word_ = word;
    cover();
    face_->update(faceplate::kDisplay);
    if (OnChange)
        OnChange();
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setInterval(time_);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { end(); });
    }
    timer_->start();
}

void Notice::present()
{
    cover();
    face_->update(faceplate::kDisplay);
}

void Notice::stop()
{
    if (timer_)
        timer_->stop();
}

void Notice::cover()
{
    if (word_.isEmpty())
        return;
    beneath_ = face_->picture().copy(faceplate::kDisplay);
    Canvas c(&face_->picture());
    drawNotice(c, word_);
}

void Notice::uncover()
{
    QPainter(&face_->picture()).drawImage(faceplate::kDisplay.topLeft(), beneath_);
}

void Notice::end()
{
    if (word_.isEmpty())
        return;
    word_.clear();
    uncover();
    beneath_ = QImage();
    face_->update(faceplate::kDisplay);
    if (OnChange)
        OnChange();
}

}  // namespace wurlo
