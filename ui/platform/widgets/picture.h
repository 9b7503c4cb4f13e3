#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. Drawing goes through its canvas, whose state persists. To a
// screen reader it is a text whose words are its accessible name.

#include "display/canvas.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace wurlo {

// The scale our @2x art is drawn for, or 1: the @2x drawing only where it
// maps onto whole screen pixels, so nothing is resampled unevenly.
int artScaleFor(qreal devicePixelRatio);
// One of the game's pictures (assets/art.h) for the application's screen: its
// drawing at artScaleFor(), or at 1x where that is missing.
QPixmap artPixmap(const char *picture);
// The program icon for the window system, which takes every drawing of it
// by its size in pixels and picks the one that fits.
QIcon programIcon();

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);
    Canvas &canvas() { return canvas_; }

    // On a high-dpi screen, shows the sharper art of `picture` (its @2x
    // drawing) everywhere except `live`, the part that is drawn into through
    // picture() and shown from there, pixel for pixel enlarged. Loaded when
    // first needed, so a 1x screen never pays for it.
    void setHiResArt(const char *picture, const QRect &live);

signals:
    // The primary button (or a pen or finger) went down on the picture.
    void pressed(QPoint pos);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    const QImage &hiResArt(int scale);

    QImage picture_;
    Canvas canvas_;
    const char *artPicture_ = nullptr;
    QRect live_;
    QImage art_;
};

}  // namespace wurlo
