// The logo: the creature, coiled at the bottom left and rising in an S to its
// head, in front of a yellow sun on green rings. Two heads: a calm one (tongue
// hanging, small eyes) and a startled one for the end of a game.
#include "assetgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

constexpr int kW = 149;
constexpr int kH = 109;
constexpr double kPi = 3.14159265358979323846;

const QPointF kSun(101, 43);
constexpr double kSunRadius = 35;
const QPointF kHead(103, 33);

const QColor kSkin(184, 226, 138);
const QColor kSkinDark(74, 136, 58);
const QColor kRim(22, 56, 20);
const QColor kSpot(236, 248, 200);

// ---- the body: a tube of varying radius along a centre line ----------------

struct Sample {
    QPointF p;
    double radius;
    double u; // arc length from the tail
};

QPointF bezier(QPointF a, QPointF b, QPointF c, QPointF d, double t)
{
    const double s = 1 - t;
    return s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d;
}

std::vector<Sample> centreLine()
{
    std::vector<QPointF> pts;
    // A flat spiral on the ground, tail tip innermost, seen from slightly
    // above (squashed vertically).
    const QPointF coil(33, 88);
    const double turns = 1.6;
    for (int i = 0; i <= 240; ++i) {
        const double t = i / 240.0;
        const double a = kPi * 0.9 + t * turns * 2 * kPi;
        const double r = 4 + 20 * t;
        pts.push_back(coil + QPointF(std::cos(a) * r, std::sin(a) * r * 0.55));
    }
    // Then the rising S, ending under the head.
    const QPointF s0 = pts.back();
    const QPointF legs[][4] = {
        {s0, s0 + QPointF(10, 6), QPointF(74, 92), QPointF(72, 72)},
        {QPointF(72, 72), QPointF(70, 56), QPointF(50, 56), QPointF(56, 40)},
        {QPointF(56, 40), QPointF(62, 26), QPointF(84, 30), kHead + QPointF(-4, 4)},
    };
    for (const auto &leg : legs)
        for (int i = 1; i <= 120; ++i)
            pts.push_back(bezier(leg[0], leg[1], leg[2], leg[3], i / 120.0));

    std::vector<Sample> out;
    double u = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i)
            u += std::hypot(pts[i].x() - pts[i - 1].x(), pts[i].y() - pts[i - 1].y());
        out.push_back({pts[i], 0, u});
    }
    const double total = u;
    for (auto &s : out) {
        const double t = s.u / total;
        s.radius = 1.2 + 6.2 * std::min(1.0, t / 0.55) + 1.4 * std::max(0.0, (t - 0.55) / 0.45);
    }
    return out;
}

struct Hit {
    bool inside = false;
    double d = 0;     // signed distance across the tube
    double u = 0;     // arc length at the closest point
    double radius = 0;
    QPointF normal;   // across the tube, unit length
};

// Nearest point of one piece of the centre line; junction ends of a piece
// are left to its neighbour so no seam shows where the pieces meet.
Hit nearest(const std::vector<Sample> &line, std::size_t from, std::size_t to, QPointF p,
            bool capStart, bool capEnd)
{
    Hit best;
    double bestDist = 1e9;
    bool atStart = false, atEnd = false;
    for (std::size_t i = from; i < to; ++i) {
        const QPointF a = line[i].p, b = line[i + 1].p;
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double raw = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
        const double t = std::clamp(raw, 0.0, 1.0);
        const QPointF q = a + t * ab;
        const double dist = std::hypot(p.x() - q.x(), p.y() - q.y());
        if (dist < bestDist) {
            bestDist = dist;
            atStart = i == from && raw < 0;
            atEnd = i + 1 == to && raw > 1;
            const double len = std::sqrt(len2);
            best.normal = QPointF(-ab.y() / len, ab.x() / len);
            best.d = QPointF::dotProduct(p - q, best.normal);
            if (raw < 0 || raw > 1) // round cap: measure straight to the end
                best.d = (best.d < 0 ? -1 : 1) * dist;
            best.u = line[i].u + t * (line[i + 1].u - line[i].u);
            best.radius = line[i].radius + t * (line[i + 1].radius - line[i].radius);
        }
    }
    // Beyond a joint between pieces the neighbouring piece is in charge.
    best.inside = bestDist < best.radius + 1.4 && !(atStart && !capStart) && !(atEnd && !capEnd);
    return best;
}

QColor skinAt(const Hit &h)
{
    const double s = std::clamp(h.d / h.radius, -1.0, 1.0);
    if (std::abs(h.d) > h.radius)
        return kRim;
    // Light from the upper left, a little in front.
    const double nz = std::sqrt(std::max(0.0, 1 - s * s));
    const double nx = h.normal.x() * s, ny = h.normal.y() * s;
    const double lx = -0.45, ly = -0.6, lz = 0.66;
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const double gloss = std::pow(std::max(0.0, nz * 0.9 + (nx * lx + ny * ly) * 0.5), 18);
    QColor c = kSkin;

    // Scales: a fine diamond net, and a chain of dark blotches down the back
    // with pale spots between them.
    const double a = h.u / 4.2 + s * 2.4, b = h.u / 4.2 - s * 2.4;
    const double fa = a - std::floor(a), fb = b - std::floor(b);
    const double net = std::min(std::min(fa, 1 - fa), std::min(fb, 1 - fb));
    const double period = 12.0;
    const double along = std::fmod(h.u, period) - period / 2;
    // Blotches sit on the side facing the viewer's upper left.
    const double sb = s + 0.25;
    const bool blotch = std::abs(along) / 2.8 + std::abs(sb) / 0.38 < 1.0 && h.radius > 3;
    const double spotU = std::fmod(h.u + period / 2, period) - period / 2;
    const bool spot = h.radius > 3.5 && (std::hypot(spotU / 1.5, (s + 0.55) / 0.2) < 1.0 ||
                                         std::hypot(spotU / 1.5, (s - 0.35) / 0.2) < 1.0);
    if (blotch)
        c = kSkinDark;
    else if (spot)
        c = kSpot;
    else if (net < 0.06)
        c = mix(kSkin, kSkinDark, 0.35);

    const double light = 0.56 + 0.56 * diffuse;
    QColor lit = shade(c, light);
    return mix(lit, QColor(255, 255, 240), gloss * 0.6);
}

void drawBody(QImage &img, int scale)
{
    const std::vector<Sample> line = centreLine();
    // Pieces short enough not to overlap themselves; later pieces lie on top.
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    // Where each piece may cover anything at all (its centre line's box grown
    // by its widest radius and the rim), with room to spare: the samples
    // outside it need no search of that piece, which is most of the time of
    // the larger drawings.
    std::vector<QRectF> reach;
    std::size_t start = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i].u - line[start].u >= 8.0 || i + 1 == line.size()) {
            pieces.emplace_back(start, i);
            double left = line[start].p.x(), right = left, top = line[start].p.y(), bottom = top, radius = 0;
            for (std::size_t j = start; j <= i; ++j) {
                left = std::min(left, line[j].p.x());
                right = std::max(right, line[j].p.x());
                top = std::min(top, line[j].p.y());
                bottom = std::max(bottom, line[j].p.y());
                radius = std::max(radius, line[j].radius);
            }
            const double grow = radius + 1.4 + 1.0;
            reach.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-grow, -grow, grow, grow));
            start = i;
        }
    }

    constexpr int kSub = 4; // 4 x 4 samples per pixel
    for (int y = 0; y < kH * scale; ++y) {
        for (int x = 0; x < kW * scale; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // The sample in logo units, whatever the scale.
                    const QPointF p((x + (sx + 0.5) / kSub) / scale, (y + (sy + 0.5) / kSub) / scale);
                    for (std::size_t k = pieces.size(); k-- > 0;) {
                        const auto [from, to] = pieces[k];
                        if (line[from].p.x() - 30 > p.x() || line[from].p.x() + 30 < p.x() || !reach[k].contains(p))
                            continue;
                        const Hit h = nearest(line, from, to, p, k == 0, k + 1 == pieces.size());
                        if (!h.inside)
                            continue;
                        const QColor c = skinAt(h);
                        r += c.red();
                        g += c.green();
                        b += c.blue();
                        ++covered;
                        break;
                    }
                }
            }
            if (!covered)
                continue;
            const QColor under = img.pixelColor(x, y);
            const double n = kSub * kSub;
            const double cover = covered / n;
            img.setPixelColor(x, y, QColor(int(r / covered * cover + under.red() * (1 - cover) + 0.5),
                                           int(g / covered * cover + under.green() * (1 - cover) + 0.5),
                                           int(b / covered * cover + under.blue() * (1 - cover) + 0.5)));
        }
    }
}

// ---- background ---------------------------------------------------------------

void drawBackdrop(QPainter &p)
{
    // Rings of green around the sun, lighter towards the middle.
    for (int k = 16; k >= 1; --k) {
        const double t = k / 16.0;
        const QColor dark = mix(QColor(70, 158, 64), QColor(18, 84, 30), t);
        const QColor light = mix(QColor(130, 200, 90), QColor(46, 124, 44), t);
        p.setPen(Qt::NoPen);
        p.setBrush(k % 2 ? dark : light);
        p.drawEllipse(kSun, 12.0 + k * 8.5, 8.0 + k * 6.0);
    }
    // The sun, with a glow round its edge.
    QRadialGradient glow(kSun, kSunRadius + 8);
    glow.setColorAt(0.75, QColor(255, 250, 150, 140));
    glow.setColorAt(1.0, QColor(255, 250, 150, 0));
    p.setBrush(glow);
    p.drawEllipse(kSun, kSunRadius + 8, kSunRadius + 8);
    QRadialGradient sun(kSun - QPointF(10, 12), kSunRadius * 1.5);
    sun.setColorAt(0.0, QColor(255, 255, 190));
    sun.setColorAt(0.45, QColor(255, 238, 40));
    sun.setColorAt(1.0, QColor(250, 196, 0));
    p.setBrush(sun);
    p.setPen(QPen(QColor(214, 150, 0), 1.0));
    p.drawEllipse(kSun, kSunRadius, kSunRadius);
}

// ---- heads ----------------------------------------------------------------------

QPainterPath headShape()
{
    // Broad and flat, wider at the jaws.
    QPainterPath h;
    const QPointF c = kHead;
    h.moveTo(c + QPointF(0, -12));
    h.cubicTo(c + QPointF(14, -12), c + QPointF(22, -6), c + QPointF(21, 2));
    h.cubicTo(c + QPointF(20, 10), c + QPointF(10, 13), c + QPointF(0, 13));
    h.cubicTo(c + QPointF(-10, 13), c + QPointF(-20, 10), c + QPointF(-21, 2));
    h.cubicTo(c + QPointF(-22, -6), c + QPointF(-14, -12), c + QPointF(0, -12));
    h.closeSubpath();
    return h;
}

void drawSkull(QPainter &p)
{
    const QPainterPath h = headShape();
    QRadialGradient g(kHead + QPointF(-6, -7), 28);
    g.setColorAt(0.0, shade(kSkin, 1.35));
    g.setColorAt(0.5, kSkin);
    g.setColorAt(1.0, shade(kSkin, 0.62));
    p.setPen(QPen(kRim, 1.3));
    p.setBrush(g);
    p.drawPath(h);
    // Dark scale patches across the crown and a few pale spots.
    p.save();
    p.setClipPath(h);
    p.setPen(Qt::NoPen);
    p.setBrush(shade(kSkinDark, 1.05));
    for (double dx : {-7.0, 0.0, 7.0}) {
        QPolygonF d;
        const QPointF c = kHead + QPointF(dx, -8.5 + std::abs(dx) * 0.2);
        d << c + QPointF(0, -3) << c + QPointF(3, 0) << c + QPointF(0, 3) << c + QPointF(-3, 0);
        p.drawPolygon(d);
    }
    p.setBrush(kSpot);
    p.drawEllipse(kHead + QPointF(-15, 0), 1.6, 1.2);
    p.drawEllipse(kHead + QPointF(15, 0), 1.6, 1.2);
    p.restore();
    // Nostrils.
    p.setBrush(kRim);
    p.drawEllipse(kHead + QPointF(-4, 3), 1.0, 0.8);
    p.drawEllipse(kHead + QPointF(4, 3), 1.0, 0.8);
}

QPainterPath forkedTongue(const QPainterPath &centre, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(centre);
}

void drawTongue(QPainter &p, const QPainterPath &stem, QPointF tip, QPointF dir)
{
    // Stem plus two tines spreading from the tip.
    const QPointF side(-dir.y(), dir.x());
    QPainterPath tines;
    tines.moveTo(tip);
    tines.lineTo(tip + dir * 5 + side * 3);
    tines.moveTo(tip);
    tines.lineTo(tip + dir * 5 - side * 3);
    const QPainterPath shape = forkedTongue(stem, 2.4).united(forkedTongue(tines, 1.6)).simplified();
    p.setPen(QPen(QColor(90, 0, 10), 0.9));
    p.setBrush(QColor(224, 30, 48));
    p.drawPath(shape);
}

void drawCalmHead(QPainter &p)
{
    drawSkull(p);
    // Small eyes, dark pupils looking at the viewer.
    for (double dx : {-9.0, 9.0}) {
        const QPointF e = kHead + QPointF(dx, -4);
        p.setPen(QPen(QColor(0, 0, 0), 1.0));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e, 4.2, 4.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 30));
        p.drawEllipse(e + QPointF(dx > 0 ? -0.8 : 0.8, 0.8), 2.2, 2.6);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e + QPointF(dx > 0 ? -1.6 : 0, -0.4), 0.8, 0.8);
        // Heavy upper lid: a calm, slightly smug look.
        p.setPen(QPen(kRim, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(e.x() - 5, e.y() - 5.4, 10, 10), 30 * 16, 120 * 16);
    }
    // Closed smiling mouth, tongue hanging straight down from the middle.
    QPainterPath mouth;
    mouth.moveTo(kHead + QPointF(-13, 6));
    mouth.cubicTo(kHead + QPointF(-6, 10.5), kHead + QPointF(6, 10.5), kHead + QPointF(13, 6));
    p.setPen(QPen(kRim, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    QPainterPath stem;
    const QPointF root = kHead + QPointF(0, 9.6);
    const QPointF tip = root + QPointF(0, 13);
    stem.moveTo(root);
    stem.lineTo(tip);
    drawTongue(p, stem, tip, QPointF(0, 1));
}

void drawStartledHead(QPainter &p)
{
    drawSkull(p);
    // Gaping mouth with two fangs; the tongue lashes out to the right and up.
    const QRectF jaw(kHead.x() - 9, kHead.y() + 4.5, 18, 7.5);
    p.setPen(QPen(kRim, 1.2));
    p.setBrush(QColor(96, 16, 24));
    p.drawEllipse(jaw);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(60, 60, 60), 0.6));
    for (double dx : {-4.5, 4.5}) {
        QPolygonF fang;
        const QPointF top = QPointF(kHead.x() + dx, jaw.top() + 0.6);
        fang << top + QPointF(-1.6, 0) << top + QPointF(1.6, 0) << top + QPointF(0, 4.2);
        p.drawPolygon(fang);
    }
    QPainterPath stem;
    const QPointF root(kHead.x() + 1, jaw.center().y() + 1.5);
    const QPointF tip(kHead.x() + 38, kHead.y() - 6);
    stem.moveTo(root);
    stem.cubicTo(root + QPointF(10, 10), tip + QPointF(-8, 14), tip);
    drawTongue(p, stem, tip, QPointF(0.45, -0.9));

    // Big round eyes bulging over the crown: thick white rings, black rims,
    // tiny yellowish pupils.
    for (double dx : {-9.5, 9.5}) {
        const QPointF e = kHead + QPointF(dx, -9);
        p.setPen(QPen(QColor(0, 0, 0), 1.6));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e, 8.2, 8.2);
        p.setPen(QPen(QColor(0, 0, 0), 1.0));
        p.setBrush(QColor(236, 220, 70));
        p.drawEllipse(e, 2.6, 2.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 0));
        p.drawEllipse(e, 1.0, 1.0);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e + QPointF(-3.5, -4), 1.4, 1.0);
    }
    // Raised brows: little strokes of alarm.
    p.setPen(QPen(kRim, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(kHead + QPointF(-15, -20), kHead + QPointF(-7, -22));
    p.drawLine(kHead + QPointF(15, -20), kHead + QPointF(7, -22));
}

} // namespace

QImage logo(bool startled, int scale)
{
    QImage img(kW * scale, kH * scale, QImage::Format_RGB32);
    // Painters work in logo units at any scale.
    img.setDevicePixelRatio(scale);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        drawBackdrop(p);
    }
    drawBody(img, scale);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (startled)
            drawStartledHead(p);
        else
            drawCalmHead(p);
        // A one-unit black frame.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 0, kW, 1), Qt::black);
        p.fillRect(QRect(0, kH - 1, kW, 1), Qt::black);
        p.fillRect(QRect(0, 0, 1, kH), Qt::black);
        p.fillRect(QRect(kW - 1, 0, 1, kH), Qt::black);
    }
    return img;
}

} // namespace gen
