#pragma once
// The high-contrast display: the same pixels in black on a pale green, and
// the dialogs' texts lightened where they stand too dark on their black.
// Only colours change, never a shape; switched off, every colour is the one
// drawn.

#include <QColor>
#include <QImage>
#include <QRect>

namespace wurlo {

inline constexpr QRgb kHighContrastBackground = 0xFFC8F0C8;  // RGB(200,240,200)
inline constexpr QRgb kHighContrastForeground = 0xFF000000;
// What a dialog's text needs against its black in high contrast.
inline constexpr double kDialogContrast = 7.0;

// The contrast ratio of two colours, from their relative luminance (1 to 21).
double contrastRatio(QRgb a, QRgb b);

// The part of a faceplate picture that covers `part` (in faceplate pixels)
// with the display's two colours inside the display swapped for the high
// contrast ones; every other pixel as it was.
void recolourDisplay(QImage &picture, const QRect &part);

// A dialog's text colour in high contrast: the colour itself where it stands
// kDialogContrast to 1 on black, else mixed with white until it does.
QColor highContrastText(const QColor &specified);

}  // namespace wurlo
