/*
 * Draws hard-edged shapes and text into a QImage that the caller owns and must keep alive as long
 * as the canvas. Fills and lines write QRgb values straight into the rows, so the image needs 32
 * bits per pixel; text and image copies go through a short-lived QPainter. Lines and text both
 * move the pen position, from which the next line starts.
 */
#include "display/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wurlo {

int pointsToPixels(int points)
{
    // 8 points give 10.67, rounded to 11 pixels; 12 points give exactly 16.
    return int(std::lround(points * 96.0 / 72.0));
}

QFont CanvasFont::toQFont() const
{
    QFont f(Name);
    f.setPixelSize(pointsToPixels(Size));
    f.setBold(Bold);
    // Two colours only: never a blended pixel.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

void Canvas::setPixel(int x, int y, QRgb rgb)
{
    if (x >= 0 && y >= 0 && x < image_->width() && y < image_->height())
        reinterpret_cast<QRgb *>(image_->scanLine(y))[x] = rgb;
}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_->width());
    bottom = std::min(bottom, image_->height());
    // A box wholly outside the image ends up reversed or empty after clipping, and must not reach
    // the pointer arithmetic below.
    if (left >= right || top >= bottom)
        return;
    const QRgb rgb = BrushColor.rgb();
    // Row by row from bits(): scanLine() looks whether to detach each time.
    const qsizetype stride = image_->bytesPerLine();
    uchar *row = image_->bits() + top * stride;
    for (int y = top; y < bottom; ++y, row += stride)
        std::fill(reinterpret_cast<QRgb *>(row) + left, reinterpret_cast<QRgb *>(row) + right, rgb);
}

void Canvas::LineTo(int x, int y)
{
    // Bresenham from the current position, stopping short of (x, y).
    int x0 = pos_.x(), y0 = pos_.y();
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    const QRgb rgb = PenColor.rgb();
    while (x0 != x || y0 != y) {
        setPixel(x0, y0, rgb);
        // Both tests use the same e2, so one pass can step diagonally. From (188, 24) to (191, 26)
        // this sets (188, 24), (189, 25) and (190, 25).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    pos_ = {x, y};
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    const QFont f = Font.toQFont();
    const QFontMetrics fm(f);
    const int width = fm.horizontalAdvance(text);
    FillRect(x, y, x + width, y + fm.height());
    {
        QPainter p(image_);
        p.setRenderHints({}, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(Font.Color);
        p.drawText(QPoint(x, y + fm.ascent()), text);
    }
    // The pen ends at the top right of the text box, so a caller can continue the line from
    // PenPos().
    pos_ = {x + width, y};
}

void Canvas::Draw(int x, int y, const QImage &source)
{
    QPainter p(image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(x, y), source);
}

}  // namespace wurlo
