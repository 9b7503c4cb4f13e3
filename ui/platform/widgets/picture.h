#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. To a screen reader it is a text whose words are its accessible
// name.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>

class QPainter;

namespace wurlo {

// The largest scale pictures have art for.
inline constexpr int kMaxArtScale = 4;

// The scale of the art (1 to kMaxArtScale) to show at
// `devicePixelRatio`: the largest that maps onto whole screen pixels, so
// nothing is resampled unevenly. 4 at ratio 4 and 8, 3 at 3 and 6, 2 at 2;
// 1 at 1, at ratios such as 5, and at any ratio that is not whole.
int artScaleFor(qreal devicePixelRatio);

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);

    // On a high-dpi screen, shows the sharper art of the picture (its
    // drawing at artScaleFor() the screen's ratio, that many times its size)
    // everywhere except `live`, the part that is drawn into through picture()
    // and shown from there, pixel for pixel enlarged. `loadArt` is handed
    // the scale when the art of that scale is first needed, so a 1x screen
    // never pays for it; art of another size than the picture's times the
    // scale is not shown.
    void setHiResArt(std::function<QImage(int scale)> loadArt, const QRect &live);
    // Shows `area` from picture() as well (drawn into for a while), or,
    // `shown` false, from the art again; and repaints it.
    void showPicture(const QRect &area, bool shown);

    // Shows the picture through `recolour`, which is handed each part about
    // to be shown (a copy) and where it lies in the picture; none: as it is.
    // The picture itself keeps its colours.
    void setRecolour(std::function<void(QImage &part, const QRect &where)> recolour);

signals:
    // The primary button (or a pen or finger) went down on the picture.
    void pressed(QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    // The art at `scale`, null where there is none (and at 1x).
    const QImage &hiResArt(int scale);
    // `part` of picture() as it is shown: through the recolouring, if any.
    void drawPicture(QPainter &p, const QRect &part);

    QImage picture_;
    std::function<QImage(int)> loadArt_;
    QRect live_;
    QRegion alsoLive_;
    // The art of one scale at a time: the window's screen or zoom changes
    // rarely, and a 4x faceplate takes ten megabytes.
    QImage art_;
    int artScale_ = 1;
    unsigned missingScales_ = 0;  // bit s: no usable art at scale s
    std::function<void(QImage &, const QRect &)> recolour_;
};

}  // namespace wurlo
