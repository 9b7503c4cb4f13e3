#include "display/fonts.h"

#include <QFont>

namespace wurlo {

void installFontSubstitutions()
{
    // The display's face. Liberation Sans has the widths the display's
    // layout was made for, so every text fits the 200 x 110 display, and it
    // stays clean without antialiasing; left to fontconfig, the name falls to
    // the much wider DejaVu Sans, which runs off the display's right edge.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

}  // namespace wurlo
