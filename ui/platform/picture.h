#pragma once
// A control that shows its own modifiable copy of a picture and repaints
// from it. Drawing goes through its canvas, whose state persists.

#include "display/canvas.h"

#include <QImage>
#include <QWidget>

namespace wurlo {

class PictureControl : public QWidget {
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent, const QImage &picture = {});

    QImage &picture() { return picture_; }
    void setPicture(const QImage &picture);
    Canvas &canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage picture_;
    Canvas canvas_;
};

}  // namespace wurlo
