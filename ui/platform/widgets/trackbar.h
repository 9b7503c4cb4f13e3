#pragma once
// A horizontal track bar on the game's black dialogs: a tick mark under every
// position, drawn in a grey that reads on black, and a press anywhere in its
// area pages the thumb towards the press, not only on the thin groove.

#include <QSlider>

namespace wurlo {

class TrackBar : public QSlider {
    Q_OBJECT
public:
    TrackBar(QWidget *parent, const QRect &rect, int max, int position, const QString &hint);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

}  // namespace wurlo
