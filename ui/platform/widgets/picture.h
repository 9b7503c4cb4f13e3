#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. To a screen reader it is a text whose words are its accessible
// name.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>

namespace wurlo {

// The scale our @2x art is drawn for, or 1: the @2x drawing only where it
// maps onto whole screen pixels, so nothing is resampled unevenly.
int artScaleFor(qreal devicePixelRatio);

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);

    // On a high-dpi screen, shows the sharper art of the picture (its @2x
    // drawing, twice its size) everywhere except `live`, the part that is
    // drawn into through picture() and shown from there, pixel for pixel
    // enlarged. `loadArt` is called when the art is first needed, so a 1x
    // screen never pays for it.
    void setHiResArt(std::function<QImage()> loadArt, const QRect &live);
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
    const QImage &hiResArt(int scale);

    QImage picture_;
    std::function<QImage()> loadArt_;
    QRect live_;
    QRegion alsoLive_;
    QImage art_;
    std::function<void(QImage &, const QRect &)> recolour_;
};

}  // namespace wurlo
