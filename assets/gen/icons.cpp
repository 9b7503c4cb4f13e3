// Small pictures: the program icon and the check mark of the OK buttons.
#include "assetgen.h"

#include <QPainter>

#include <array>

namespace gen {

QImage icon()
{
    // The creature as the handset shows it, a chain of square segments
    // winding back and forth, in the four greys of a 16-colour palette.
    const QColor black(0, 0, 0), dark(128, 128, 128), light(192, 192, 192), white(255, 255, 255);
    struct Cell { int x, y; };
    // Tail first, head last; cells are 4 by 4 pixels on an 8 by 8 grid.
    const std::array<Cell, 19> body{{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {6, 5},
                                     {6, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4}, {1, 3},
                                     {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}};
    constexpr int kCell = 4;

    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);

    auto cellRect = [](const Cell &c, int grow) {
        return QRect(c.x * kCell - grow, c.y * kCell - grow, kCell + 2 * grow, kCell + 2 * grow);
    };
    // Outline: every cell and every joint, grown by one pixel, in black.
    for (std::size_t i = 0; i < body.size(); ++i)
        p.fillRect(cellRect(body[i], 1), black);
    // Body: light segments with a darker lower-right edge, a dark notch
    // between neighbours so the chain reads as separate links.
    for (std::size_t i = 0; i < body.size(); ++i) {
        const QRect r = cellRect(body[i], 0);
        p.fillRect(r, light);
        p.fillRect(QRect(r.left(), r.bottom(), kCell, 1), dark);
        p.fillRect(QRect(r.right(), r.top(), 1, kCell), dark);
        p.fillRect(QRect(r.left(), r.top(), 1, 1), white);
    }
    for (std::size_t i = 1; i < body.size(); ++i) {
        const Cell a = body[i - 1], b = body[i];
        const QPoint ca = cellRect(a, 0).center(), cb = cellRect(b, 0).center();
        if (a.y == b.y) // vertical notch between horizontal neighbours
            p.fillRect(QRect(std::max(ca.x(), cb.x()) - 2, ca.y(), 1, 2), dark);
        else
            p.fillRect(QRect(ca.x(), std::max(ca.y(), cb.y()) - 2, 2, 1), dark);
    }
    // Head: a bigger, darker block with an eye, looking right.
    const QRect head = cellRect(body.back(), 0).adjusted(0, -1, 2, 1);
    p.fillRect(head.adjusted(-1, -1, 1, 1), black);
    p.fillRect(head, dark);
    p.fillRect(QRect(head.left(), head.top(), head.width(), 1), light);
    p.fillRect(QRect(head.right() - 2, head.top() + 1, 2, 2), white);
    p.fillRect(QRect(head.right() - 1, head.top() + 2, 1, 1), black);
    // Food, just ahead of the head.
    p.fillRect(QRect(27, 5, 4, 4), black);
    p.fillRect(QRect(28, 6, 2, 2), light);
    return img;
}

QImage checkMark()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.2, 12.2);
    tick.lineTo(13.5, 3.5);
    p.setPen(QPen(QColor(0, 90, 0), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 190, 40), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(150, 240, 140), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick.translated(-0.3, -0.4));
    return img;
}

} // namespace gen
