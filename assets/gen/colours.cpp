/*
 * Blends colours channel by channel; shade is a mix with black or white that keeps the alpha.
 */
#include "assetgen.h"

#include <algorithm>

namespace gen {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

QColor mix(const QColor &a, const QColor &b, double t)
{
    t = clamp01(t);
    // Adding 0.5 rounds to nearest: 10 to 20 at 0.25 gives 13.
    auto ch = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

QColor shade(const QColor &c, double factor)
{
    if (factor < 1.0)
        return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    return mix(c, QColor(255, 255, 255, c.alpha()), factor - 1.0);
}

} // namespace gen
