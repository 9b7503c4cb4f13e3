// Small pictures: the program icon and the check mark of the OK buttons.
#include "assetgen.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace gen {

QImage icon(int size)
{
    // The creature as the handset shows it, a chain of square segments
    // winding back and forth, in the four greys of a 16-colour palette.
    // Shapes follow the 8 by 8 grid of cells; lines and edges grow more
    // slowly than the cells, so larger icons get finer, not fatter, lines.
    const QColor black(0, 0, 0), dark(128, 128, 128), light(192, 192, 192), white(255, 255, 255);
    struct Cell { int x, y; };
    // Tail first, head last.
    const std::array<Cell, 19> body{{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {6, 5},
                                     {6, 4}, {5, 4}, {4, 4}, {3, 4}, {2, 4}, {1, 4}, {1, 3},
                                     {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}};
    const int cell = size / 8;
    const int line = std::max(1, int(std::lround(size / 48.0)));
    const int eye = std::max(1, size / 16), pupil = size / 32;

    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);

    auto cellRect = [cell](const Cell &c, int grow) {
        return QRect(c.x * cell - grow, c.y * cell - grow, cell + 2 * grow, cell + 2 * grow);
    };
    // Outline: every cell and every joint, grown by a line, in black.
    for (const Cell &c : body)
        p.fillRect(cellRect(c, line), black);
    // Body: light segments with a darker lower-right edge and a bright
    // upper-left corner, so the chain reads as separate links. Links of two
    // pixels have no room for edges: they stay plain.
    const int glint = std::max(line, cell / 2 - line);
    for (const Cell &c : body) {
        const QRect r = cellRect(c, 0);
        p.fillRect(r, light);
        if (cell < 3)
            continue;
        p.fillRect(QRect(r.left(), r.bottom() + 1 - line, cell, line), dark);
        p.fillRect(QRect(r.right() + 1 - line, r.top(), line, cell), dark);
        p.fillRect(QRect(r.left(), r.top(), glint, line), white);
        p.fillRect(QRect(r.left(), r.top(), line, glint), white);
    }
    // Head: a bigger, darker block with an eye, looking right. At the
    // smallest size it reaches less far, leaving room for the food.
    const int bulge = (cell + 2) / 4, reach = size < 24 ? bulge : 2 * bulge;
    const QRect head = cellRect(body.back(), 0).adjusted(0, -bulge, reach, bulge);
    p.fillRect(head.adjusted(-line, -line, line, line), black);
    p.fillRect(head, dark);
    p.fillRect(QRect(head.left(), head.top(), head.width(), line), light);
    const QRect eyeRect(head.right() + 1 - line - eye, head.top() + line, eye, eye);
    p.fillRect(eyeRect, white);
    if (pupil > 0)
        p.fillRect(QRect(eyeRect.right() + 1 - pupil, eyeRect.bottom() + 1 - pupil, pupil, pupil), black);
    // Food, just ahead of the head and clear of its outline.
    const int foodLeft = std::max(int(std::lround(size * 27 / 32.0)), head.right() + 1 + line);
    const QRect food(foodLeft, int(std::lround(size * 5 / 32.0)), cell, cell);
    p.fillRect(food, black);
    // Too small for an outline of its own: the head's outline frames it.
    const QRect core = food.adjusted(line, line, -line, -line);
    p.fillRect(core.isEmpty() ? food : core, light);
    return img;
}

QImage checkMark(int scale)
{
    QImage img(16 * scale, 16 * scale, QImage::Format_ARGB32);
    img.setDevicePixelRatio(scale);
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
