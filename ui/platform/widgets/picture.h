#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. Drawing goes through its canvas, whose state persists.

#include "display/canvas.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace wurlo {

// The scale our @2x art is drawn for, or 1: the @2x drawing only where it
// maps onto whole screen pixels, so nothing is resampled unevenly.
int artScaleFor(qreal devicePixelRatio);
// The name of a picture's @2x drawing: ":/assets/logo@2x.png".
QString hiResName(const QString &resource);

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);
    Canvas &canvas() { return canvas_; }

    // On a high-dpi screen, shows the sharper art of `resource` (its @2x
    // drawing) everywhere except `live`, the part that is drawn into through
    // picture() and shown from there, pixel for pixel enlarged. Loaded when
    // first needed, so a 1x screen never pays for it.
    void setHiResArt(const QString &resource, const QRect &live);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    const QImage &hiResArt(int scale);

    QImage picture_;
    Canvas canvas_;
    QString artResource_;
    QRect live_;
    QImage art_;
};

}  // namespace wurlo
