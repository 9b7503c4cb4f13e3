#pragma once
// A word over the display window for a while ("Ton aus"), the game going on
// beneath it: what is drawn into the display window meanwhile is kept
// beneath the word and shown once its time is up.

#include "display/faceplate.h"
#include "ui/platform/widgets/picture.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace wurlo {

// How long a word stays over the display.
inline constexpr int kNoticeTime = 1000;  // ms

class Notice {
public:
    // Shows its word over the display window of `face`'s picture.
    explicit Notice(PictureControl *face, int time = kNoticeTime);
    ~Notice();

    // Puts `word` over the display window for the notice's time, counted
    // anew, or, `beside` it, on the bezel under it where it hides nothing
    // (while a game runs); a word still there gives way to it. Nothing
    // while the picture is still empty.
    void show(const QString &word, bool beside = false);
    // Shows what was just drawn into the display window, where the picture
    // changed (`changed`), under the word while one stands over it: then the
    // whole display window, the word drawn anew over it.
    void present(const QRegion &changed = QRegion(faceplate::kDisplay));
    // The window has closed: the word's time no longer runs out.
    void stop();
    // The word over the display, empty when there is none.
    const QString &word() const { return word_; }

    // Called when a word appears, changes or goes.
    std::function<void()> OnChange;

private:
    void cover();
    void uncover();
    void end();

    PictureControl *face_;
    int time_;
    QString word_;
    QRect where_;     // the display window, or the strip beside it
    QImage beneath_;  // what the word covers
    std::unique_ptr<QTimer> timer_;  // made on the first word
};

}  // namespace wurlo
