#pragma once
// An invisible clickable area over the faceplate: hand cursor, its own
// tool-tip, and press, move, release and click signals. Later siblings lie
// above earlier ones, so creation order decides overlaps. To a screen reader
// it is a push button named by its tool-tip, whose press action clicks it
// where a click could reach it.

#include <QWidget>

namespace wurlo {

class HotSpot : public QWidget {
    Q_OBJECT
public:
    // At `rect` of its parent at 1x, zoomed with it (applyZoom()).
    HotSpot(QWidget *parent, const QRect &rect, const QString &hint);

    // What a click with the primary button does: down, up and click at the
    // spot's centre (for keys and screen readers).
    void press();
    // Whether a click could reach the spot now: its window is shown, and no
    // modal dialog but that window itself holds the input. Qt stops clicks
    // and keys that cannot; a press from anywhere else must ask.
    bool reachable() const;
    // The keyboard's key that acts as this one, told with the press action.
    void setKeyName(const QString &name) { keyName_ = name; }
    const QString &keyName() const { return keyName_; }

signals:
    void mouseDown(Qt::MouseButton button, QPoint pos);
    void mouseMove(QPoint pos);
    void mouseUp(Qt::MouseButton button, QPoint pos);
    // Primary button pressed and released over the spot.
    void click();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool primaryDown_ = false;
    QString keyName_;
};

}  // namespace wurlo
