#include "ui/notice.h"

#include "display/canvas.h"
#include "display/faceplate.h"
#include "display/screens.h"

#include <QPainter>
#include <QTimer>

namespace wurlo {

Notice::Notice(PictureControl *face, int time) : face_(face), time_(time) {}

Notice::~Notice() = default;

void Notice::show(const QString &word, bool beside)
{
    if (face_->picture().isNull())
        return;  // nothing on the screen yet to tell it on
    if (!word_.isEmpty())  // the word changes, what lies beneath stays
        uncover();
    word_ = word;
    where_ = beside ? faceplate::kBesideDisplay : faceplate::kDisplay;
    cover();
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

void Notice::present(const QRegion &changed)
{
    // Only the display window is drawn into anew; the strip keeps its word.
    // A word over the display is drawn anew, and all of the display with it.
    const bool over = !word_.isEmpty() && where_ == faceplate::kDisplay;
    if (over)
        cover();
    face_->updatePicture(over ? QRegion(faceplate::kDisplay) : changed);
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
    beneath_ = face_->picture().copy(where_);
    if (where_ == faceplate::kDisplay) {
        Canvas c(&face_->picture());
        drawNotice(c, word_);
    } else {
        drawNoticeBeside(face_->picture(), word_);
    }
    face_->showPicture(where_, true);
}

void Notice::uncover()
{
    QPainter(&face_->picture()).drawImage(where_.topLeft(), beneath_);
    face_->showPicture(where_, false);
}

void Notice::end()
{
    if (word_.isEmpty())
        return;
    word_.clear();
    uncover();
    beneath_ = QImage();
    if (OnChange)
        OnChange();
}

}  // namespace wurlo
