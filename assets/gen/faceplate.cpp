// The faceplate: the front of the handset on a woven blue-grey ground.
//
// Fixed points the game relies on:
//  - the display window (display/faceplate.h), filled with the display's
//    background green; the game draws over exactly that rectangle;
//  - the keys under the mouse hot spots of the main window (the rectangles
//    below);
//  - the move and help icons in the top right corner, 24 x 24 each;
//  - the two rightmost columns and the bottom row are black: the window
//    shows 369 x 434 of the 371 x 435 picture.
#include "assetgen.h"
#include "display/faceplate.h"
#include "display/lcd.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

namespace fp = wurlo::faceplate;

constexpr int kWidth = fp::kSize.width();
constexpr int kHeight = fp::kSize.height();
const QRect kDisplay = fp::kDisplay;
const QColor kDisplayGreen = QColor::fromRgb(wurlo::kLcdBackground);
constexpr double kMidX = 180.5; // the handset's axis

// The keys, drawn under the main window's hot spots.
const QRectF kSoftLeft(fp::kLeftSoftkey);
const QRectF kSoftRight(fp::kRightSoftkey);
const QRectF kRockerUp(fp::kRockerUp);
const QRectF kRockerDown(fp::kRockerDown);
const QRectF kGreenKey(fp::kGreenKey);
const QRectF kRedKey(fp::kRedKey);
const QRectF kMoveIcon(fp::kMoveIcon);
const QRectF kHelpIcon(fp::kHelpIcon);

void drawGround(QImage &img, int scale)
{
    // Dark blue-grey cloth: a fine basket weave, a little grain and a soft
    // vignette. Seeded, so every build draws the same cloth. Worked out per
    // pixel at the pixel's centre in faceplate units, so a larger scale
    // draws the same threads finer.
    Rng rng(0x57424c47);
    const double cx = kWidth * 0.5, cy = kHeight * 0.42;
    for (int py = 0; py < kHeight * scale; ++py) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(py));
        const double yc = (py + 0.5) / scale, y = yc - 0.5;
        for (int px = 0; px < kWidth * scale; ++px) {
            const double xc = (px + 0.5) / scale, x = xc - 0.5;
            const bool across = (int(xc / 3) + int(yc / 3)) % 2 == 0;
            // Position across the thread: 0, 1, 2 at scale 1.
            const double along = (across ? std::fmod(yc, 3.0) : std::fmod(xc, 3.0)) - 0.5;
            const double thread = 1.0 - 0.5 * std::abs(along - 1.0);
            const double grain = rng.unit() - 0.5;
            const double dx = (x - cx) / kWidth, dy = (y - cy) / kHeight;
            const double vignette = 1.0 - 0.55 * (dx * dx + dy * dy) * 2.2;
            const double k = vignette * (0.86 + 0.14 * thread) + grain * 0.07;
            line[px] = qRgb(int(std::clamp(48 * k, 0.0, 255.0)),
                            int(std::clamp(56 * k, 0.0, 255.0)),
                            int(std::clamp(71 * k, 0.0, 255.0)));
        }
    }
}

QPainterPath bodyOutline()
{
    // Mirror-symmetric shell: round shoulders at the top, a slight waist at
    // the softkeys, running on past the bottom edge of the picture.
    const double top = 13, half = 141.5;
    QPainterPath right;
    right.moveTo(kMidX, top);
    right.cubicTo(kMidX + 75, top - 1, kMidX + half - 2, top + 8, kMidX + half, top + 78);
    right.cubicTo(kMidX + half + 2, 180, kMidX + half - 6, 230, kMidX + half - 6, 270);
    right.cubicTo(kMidX + half - 6, 330, kMidX + half + 2, 390, kMidX + half + 3, kHeight + 20);

    // The left side is the right one mirrored and run backwards.
    const QTransform mirror = QTransform().translate(2 * kMidX, 0).scale(-1, 1);
    QPainterPath shell = mirror.map(right).toReversed();
    shell.connectPath(right);
    shell.closeSubpath();
    return shell;
}

void softShadow(QPainter &p, const QPainterPath &path, QPointF offset, int spread, int alpha)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    const QPainterPath moved = path.translated(offset);
    for (int i = spread; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, alpha), 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(moved);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alpha * 2));
    p.drawPath(moved);
    p.restore();
}

void drawBody(QPainter &p, int scale)
{
    const QPainterPath shell = bodyOutline();
    softShadow(p, shell, QPointF(3, 6), 9, 14);

    // Brushed-silver front: brighter towards the middle, a cool tint.
    QLinearGradient across(kMidX - 142, 0, kMidX + 142, 0);
    across.setColorAt(0.00, QColor(84, 92, 106));
    across.setColorAt(0.07, QColor(150, 158, 172));
    across.setColorAt(0.30, QColor(196, 202, 212));
    across.setColorAt(0.52, QColor(206, 211, 220));
    across.setColorAt(0.80, QColor(176, 183, 195));
    across.setColorAt(0.94, QColor(128, 136, 150));
    across.setColorAt(1.00, QColor(74, 82, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawPath(shell);

    // Light from above: a wash that fades down the body.
    QLinearGradient down(0, 0, 0, kHeight);
    down.setColorAt(0.0, QColor(255, 255, 255, 46));
    down.setColorAt(0.35, QColor(255, 255, 255, 0));
    down.setColorAt(0.75, QColor(0, 0, 0, 0));
    down.setColorAt(1.0, QColor(0, 0, 20, 50));
    p.setBrush(down);
    p.drawPath(shell);

    // Fine vertical brushing.
    p.save();
    p.setClipPath(shell);
    Rng rng(0x62727368);
    // One stroke per pixel column, so a larger scale brushes finer.
    for (int col = 30 * scale; col < 335 * scale; ++col) {
        const int a = int(rng.unit() * 14);
        const double x = (col + 0.5) / scale;
        p.setPen(QPen(rng.unit() < 0.5 ? QColor(255, 255, 255, a) : QColor(0, 0, 0, a), 1.0 / scale));
        p.drawLine(QPointF(x, 0), QPointF(x, kHeight));
    }
    // Bevel: a bright inner lip on the upper left, a dark one lower right.
    QLinearGradient lip(60, 0, 300, 300);
    lip.setColorAt(0.0, QColor(255, 255, 255, 170));
    lip.setColorAt(0.5, QColor(255, 255, 255, 40));
    lip.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(lip), 5));
    p.drawPath(shell.translated(1.2, 1.8));
    p.restore();

    p.setPen(QPen(QColor(22, 26, 34), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);
}

void drawEarpiece(QPainter &p)
{
    const QRectF slot(kMidX - 30, 44, 60, 8);
    // A recessed slot: light lip below, dark inside, holes of the grille.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(slot.translated(0, 1.2), 4, 4);
    QLinearGradient g(0, slot.top(), 0, slot.bottom());
    g.setColorAt(0, QColor(12, 14, 18));
    g.setColorAt(1, QColor(46, 50, 60));
    p.setBrush(g);
    p.drawRoundedRect(slot, 4, 4);
    p.setBrush(QColor(0, 0, 0));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(slot.left() + 8 + i * 5.5, slot.center().y() + 0.3), 1.3, 1.3);
}

void drawScreenPanel(QPainter &p)
{
    // The dark glass around the display, with its own soft reflection.
    const QRectF panel(60, 78, 241, 170);
    QPainterPath glass;
    glass.addRoundedRect(panel, 22, 22);
    softShadow(p, glass, QPointF(0, 1.5), 2, 40);

    QLinearGradient g(0, panel.top(), 0, panel.bottom());
    g.setColorAt(0.0, QColor(48, 54, 66));
    g.setColorAt(0.5, QColor(26, 30, 38));
    g.setColorAt(1.0, QColor(18, 20, 26));
    p.setPen(QPen(QColor(14, 16, 22), 1.2));
    p.setBrush(g);
    p.drawPath(glass);

    p.save();
    p.setClipPath(glass);
    QPainterPath sheen;
    sheen.moveTo(panel.left(), panel.top());
    sheen.lineTo(panel.left() + 150, panel.top());
    sheen.lineTo(panel.left() + 60, panel.bottom());
    sheen.lineTo(panel.left(), panel.bottom());
    sheen.closeSubpath();
    QLinearGradient sg(panel.left(), panel.top(), panel.left() + 120, panel.top() + 90);
    sg.setColorAt(0, QColor(255, 255, 255, 34));
    sg.setColorAt(1, QColor(255, 255, 255, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(sheen);
    // Rim highlight along the top of the glass.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
    p.drawRoundedRect(panel.adjusted(1.5, 1.5, -1.5, -1.5), 21, 21);
    p.restore();

    // Bezel: a stepped frame that lies entirely outside the display window.
    const QRectF outer = QRectF(kDisplay).adjusted(-6, -6, 6, 6);
    QLinearGradient frame(0, outer.top(), 0, outer.bottom());
    frame.setColorAt(0, QColor(8, 9, 12));
    frame.setColorAt(1, QColor(34, 38, 46));
    p.setPen(QPen(QColor(70, 78, 92), 1));
    p.setBrush(frame);
    p.drawRoundedRect(outer, 3, 3);
    // Inner shadow on the top and left, where the window sits deeper.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(kDisplay.left() - 2, kDisplay.top() - 2, kDisplay.width() + 4, 2), QColor(4, 20, 12));
    p.fillRect(QRect(kDisplay.left() - 2, kDisplay.top(), 2, kDisplay.height() + 2), QColor(8, 28, 18));
    p.fillRect(QRect(kDisplay.left() - 2, kDisplay.bottom() + 1, kDisplay.width() + 4, 2), QColor(30, 70, 50));
    p.fillRect(QRect(kDisplay.right() + 1, kDisplay.top(), 2, kDisplay.height() + 1), QColor(26, 62, 44));
    p.setRenderHint(QPainter::Antialiasing, true);
}

// A rubber key: a drop shadow, the cap with a soft top light and a rim.
void drawKeyCap(QPainter &p, const QPainterPath &cap, const QColor &base)
{
    softShadow(p, cap, QPointF(0.5, 2.0), 3, 30);
    const QRectF r = cap.boundingRect();
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0.0, shade(base, 1.35));
    g.setColorAt(0.45, base);
    g.setColorAt(1.0, shade(base, 0.62));
    p.setPen(QPen(shade(base, 0.35), 1.2));
    p.setBrush(g);
    p.drawPath(cap);
    // Glossy crescent near the top.
    p.save();
    p.setClipPath(cap);
    QRadialGradient shine(r.center().x() - r.width() * 0.15, r.top() + r.height() * 0.15, r.width() * 0.6);
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(cap);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    p.drawPath(cap.translated(0, 1.2));
    p.restore();
}

// A key cap filling most of its hot spot, tilted a little.
QPainterPath keyShape(const QRectF &hot, double inset, double radius, double tiltDeg)
{
    QPainterPath path;
    path.addRoundedRect(hot.adjusted(inset, inset + 1, -inset, -inset), radius, radius);
    const QPointF c = hot.center();
    return QTransform().translate(c.x(), c.y()).rotate(tiltDeg).translate(-c.x(), -c.y()).map(path);
}

void drawSoftkey(QPainter &p, const QRectF &hot, double tilt)
{
    const QColor graphite(74, 80, 94);
    drawKeyCap(p, keyShape(hot, 2.5, 13, tilt), graphite);
    // The light-blue stroke that marks a softkey.
    const QPointF c = hot.center() + QPointF(0, -1);
    p.setPen(QPen(QColor(20, 40, 70), 5.2, Qt::SolidLine, Qt::RoundCap));
    const QTransform t = QTransform().translate(c.x(), c.y()).rotate(tilt);
    p.drawLine(t.map(QLineF(-10, 0.8, 10, 0.8)));
    p.setPen(QPen(QColor(120, 196, 255), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(t.map(QLineF(-10, 0, 10, 0)));
}

void drawRocker(QPainter &p)
{
    // One key: narrow upper half over the "up" hot spot, broader lower half
    // over the "down" hot spot.
    const double cx = kRockerUp.center().x(); // same axis for both halves
    const double top = kRockerUp.top() + 2, bottom = kRockerDown.bottom() - 2;
    const double upHalf = kRockerUp.width() / 2 - 2.5, dnHalf = kRockerDown.width() / 2 - 3;
    QPainterPath cap;
    cap.moveTo(cx, top);
    cap.cubicTo(cx + upHalf * 0.8, top, cx + upHalf, top + 5, cx + upHalf + 0.5, top + 16);
    cap.cubicTo(cx + upHalf + 1.5, top + 34, cx + dnHalf, 338, cx + dnHalf, 350);
    cap.cubicTo(cx + dnHalf, bottom - 2, cx + dnHalf * 0.6, bottom, cx, bottom);
    cap.cubicTo(cx - dnHalf * 0.6, bottom, cx - dnHalf, bottom - 2, cx - dnHalf, 350);
    cap.cubicTo(cx - dnHalf, 338, cx - upHalf - 1.5, top + 34, cx - upHalf - 0.5, top + 16);
    cap.cubicTo(cx - upHalf, top + 5, cx - upHalf * 0.8, top, cx, top);
    cap.closeSubpath();
    drawKeyCap(p, cap, QColor(84, 90, 104));

    // A faint crease where the rocker tips.
    p.save();
    p.setClipPath(cap);
    p.setPen(QPen(QColor(0, 0, 0, 70), 1.2));
    p.drawLine(QPointF(cx - 40, 328.5), QPointF(cx + 40, 328.5));
    p.setPen(QPen(QColor(255, 255, 255, 45), 1.0));
    p.drawLine(QPointF(cx - 40, 330), QPointF(cx + 40, 330));
    p.restore();

    auto arrow = [&](double y, double dir) {
        QPolygonF tri;
        tri << QPointF(cx, y - 6 * dir) << QPointF(cx + 9, y + 5 * dir) << QPointF(cx - 9, y + 5 * dir);
        p.setPen(QPen(QColor(24, 28, 36), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(226, 232, 240));
        p.drawPolygon(tri);
    };
    arrow(kRockerUp.center().y() - 1, 1);
    arrow(kRockerDown.center().y() + 1, -1);
}

// Telephone receiver, centred at the origin, lying flat, earpieces down.
QPainterPath receiverShape()
{
    QPainterPath grip;
    grip.moveTo(-11, 0);
    grip.cubicTo(-9, -7.5, 9, -7.5, 11, 0);
    QPainterPathStroker s;
    s.setWidth(4.4);
    s.setCapStyle(Qt::RoundCap);
    QPainterPath shape = s.createStroke(grip);
    QPainterPath ends;
    for (double side : {-1.0, 1.0}) {
        QPainterPath pad;
        pad.addRoundedRect(QRectF(-4.5, -1.5, 9, 6.5), 2.4, 2.4);
        ends.addPath(QTransform().translate(side * 10, 1).rotate(side * 14).map(pad));
    }
    return shape.united(ends).simplified().translated(0, 1);
}

void drawReceiverKey(QPainter &p, const QRectF &hot, const QColor &base, double tilt, double receiverRot)
{
    drawKeyCap(p, keyShape(hot, 2.5, 14, tilt), base);
    const QPointF c = hot.center() + QPointF(0, 0.5);
    const QPainterPath sym = QTransform().translate(c.x(), c.y()).rotate(receiverRot).map(receiverShape());
    p.setPen(Qt::NoPen);
    p.setBrush(shade(base, 0.4));
    p.drawPath(sym.translated(0, 1.2));
    p.setBrush(QColor(250, 252, 250));
    p.drawPath(sym);
}

void drawTrim(QPainter &p)
{
    // A swept groove across the lower shell and the microphone hole.
    QPainterPath groove;
    groove.moveTo(52, 404);
    groove.cubicTo(110, 420, 251, 420, 309, 404);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.4));
    p.drawPath(groove.translated(0, 1.4));
    p.setPen(QPen(QColor(40, 46, 58, 170), 1.4));
    p.drawPath(groove);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRoundedRect(QRectF(kMidX - 7, 423.8, 14, 4), 2, 2);
    p.setBrush(QColor(16, 18, 24));
    p.drawRoundedRect(QRectF(kMidX - 7, 422.5, 14, 4), 2, 2);
}

void drawMoveIcon(QPainter &p)
{
    const QPointF c = kMoveIcon.center();
    QPainterPath arrows;
    for (int i = 0; i < 4; ++i) {
        QPainterPath one;
        one.addRect(QRectF(-1.3, -7, 2.6, 7.5));
        QPolygonF head;
        head << QPointF(0, -11.4) << QPointF(4.4, -6.4) << QPointF(-4.4, -6.4);
        one.addPolygon(head);
        one.closeSubpath();
        arrows = arrows.united(QTransform().rotate(90 * i).map(one));
    }
    arrows = QTransform().translate(c.x(), c.y()).map(arrows.united([] {
        QPainterPath hub;
        hub.addEllipse(QPointF(0, 0), 2.6, 2.6);
        return hub;
    }()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(arrows.translated(1, 1.5));
    QLinearGradient g(c.x(), c.y() - 11, c.x(), c.y() + 11);
    g.setColorAt(0, QColor(255, 120, 96));
    g.setColorAt(0.5, QColor(240, 36, 28));
    g.setColorAt(1, QColor(176, 10, 10));
    p.setPen(QPen(QColor(90, 0, 0), 1.1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(g);
    p.drawPath(arrows);
}

void drawHelpIcon(QPainter &p)
{
    const QPointF c = kHelpIcon.center();
    QPainterPath q;
    q.moveTo(c + QPointF(-5, -4));
    q.cubicTo(c + QPointF(-5, -11), c + QPointF(6, -11), c + QPointF(5.5, -4.5));
    q.cubicTo(c + QPointF(5, -1), c + QPointF(0, 0), c + QPointF(0, 4));
    QPainterPathStroker s;
    s.setWidth(3.8);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    QPainterPath glyph = s.createStroke(q);
    glyph.addEllipse(c + QPointF(0, 8.7), 2.3, 2.3);
    glyph = glyph.simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(glyph.translated(1, 1.5));
    QLinearGradient g(c.x(), c.y() - 11, c.x(), c.y() + 11);
    g.setColorAt(0, QColor(255, 244, 120));
    g.setColorAt(1, QColor(236, 186, 0));
    p.setPen(QPen(QColor(110, 80, 0), 1.1));
    p.setBrush(g);
    p.drawPath(glyph);
}

} // namespace

QImage faceplate(int scale)
{
    QImage img(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    drawGround(img, scale);

    // From here on the painter works in faceplate units at any scale.
    img.setDevicePixelRatio(scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawBody(p, scale);
    drawEarpiece(p);
    drawScreenPanel(p);
    drawSoftkey(p, kSoftLeft, 6);
    drawSoftkey(p, kSoftRight, -6);
    drawRocker(p);
    drawReceiverKey(p, kGreenKey, QColor(46, 170, 64), 6, -135);
    drawReceiverKey(p, kRedKey, QColor(206, 40, 36), -6, 0);
    drawTrim(p);
    drawMoveIcon(p);
    drawHelpIcon(p);

    // The exact areas last, without antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(kDisplay, kDisplayGreen);
    p.fillRect(QRect(kWidth - 2, 0, 2, kHeight), Qt::black);
    p.fillRect(QRect(0, kHeight - 1, kWidth, 1), Qt::black);
    p.end();
    return img;
}

} // namespace gen
