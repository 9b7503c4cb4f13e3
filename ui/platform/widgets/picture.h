#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. To a screen reader it is a text whose words are its accessible
// name.

#include <QImage>
#include <QList>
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
// The drawings that show a picture sharp at `deviceScale` screen pixels to
// one of its own, the best first: artScaleFor()'s, then each smaller one
// that whole screen pixels enlarge. Never 1, the picture itself, which
// stands in for all of them where none is drawn.
QList<int> artScalesFor(qreal deviceScale);

// `image` with each pixel a `factor` x `factor` block of it: enlarged
// without a new colour.
QImage enlargedBy(const QImage &image, int factor);

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);

    // On a high-dpi screen or zoomed, shows the sharper art of the picture
    // (its drawing at a scale of artScalesFor(), which `loadArt` gives, null
    // where there is none) everywhere except `live`, the part that is drawn
    // into through picture() and shown from there, pixel for pixel
    // enlarged. `loadArt` is called when a drawing is first needed, so a 1x
    // screen never pays for it.
    void setHiResArt(std::function<QImage(int scale)> loadArt, const QRect &live);
    // Shows `area` from picture() as well (drawn into for a while), or,
    // `shown` false, from the art again; and repaints it.
    void showPicture(const QRect &area, bool shown);
    // Repaints `area` of the picture, wherever the zoom shows it.
    void updatePicture(const QRegion &area);
    // Shows the picture `zoom` times its size (windowZoom() when made, and
    // after each applyZoom()): each of its pixels z x z screen pixels of
    // the device's scale, the art drawn for that size around what is live.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

    // Shows the picture through `recolour`, which is handed each part about
    // to be shown (a copy) and where it lies in the picture; none: as it is.
    // The picture itself keeps its colours.
    void setRecolour(std::function<void(QImage &part, const QRect &where)> recolour);

signals:
    // The primary button (or a pen or finger) went down on the picture, at
    // `pos` of the picture's own pixels.
    void pressed(QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    // The art for `deviceScale`, or null; its scale in `scale`.
    const QImage &hiResArt(qreal deviceScale, int *scale);
    // `part` of picture() as it is shown: through the recolouring, if any.
    void drawPicture(QPainter &p, const QRect &part);

    QImage picture_;
    std::function<QImage(int)> loadArt_;
    QRect live_;
    QRegion alsoLive_;
    // The art of one scale at a time: the window's screen or zoom changes
    // rarely, and a 4x faceplate takes ten megabytes.
    QImage art_;
    int artScale_ = 0;
    QList<int> missing_;  // scales that have no usable drawing
    int zoom_ = 1;
    std::function<void(QImage &, const QRect &)> recolour_;
};

}  // namespace wurlo
