#pragma once
// What the picture tests count in a screenshot. Header only, so that the
// support library stays free of Qt for the core's tests.

#include <QImage>
#include <QRect>

namespace wurlo::test {

// How many pixels of `shot` outside `skip` differ from `expected`, which
// covers at least `shot`'s rectangle.
inline int differingOutside(const QImage &shot, const QImage &expected, const QRect &skip)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += !skip.contains(x, y) && shot.pixel(x, y) != expected.pixel(x, y);
    return n;
}

}  // namespace wurlo::test
