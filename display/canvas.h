#pragma once
// A drawing surface over a QImage that keeps pen, brush, font and pen
// position between calls, with the exact pixel rules the game's pictures are
// drawn by: rectangles exclude their right and bottom edge, lines leave out
// their end point, text paints its whole box in the brush colour first.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace wurlo {

// Point sizes become pixel heights as on a 96 dpi screen, whatever the
// screen, so the display looks the same everywhere.
int pointsToPixels(int points);

struct CanvasFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8;  // points
    bool Bold = false;
    QColor Color = Qt::black;  // the window-text colour until someone sets it

    QFont toQFont() const;
};

class Canvas {
public:
    explicit Canvas(QImage *image) : image_(image) {}

    QColor PenColor = Qt::black;
    QColor BrushColor = Qt::white;
    CanvasFont Font;

    void FillRect(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { pos_ = {x, y}; }
    void LineTo(int x, int y);
    void TextOut(int x, int y, const QString &text);
    // Copies the whole image, pixel for pixel, with its top-left at (x, y).
    void Draw(int x, int y, const QImage &source);

    QPoint PenPos() const { return pos_; }

private:
    void setPixel(int x, int y, QRgb rgb);

    QImage *image_;
    QPoint pos_;
};

}  // namespace wurlo
