#include "ui/platform/input/gamepad.h"

#include <cstdlib>

namespace wurlo {

PadAxis::PadAxis(PadInput negative, PadInput positive, int minimum, int maximum)
    : negative_(negative), positive_(positive)
{
    setRange(minimum, maximum);
}

void PadAxis::setRange(int minimum, int maximum)
{
    centre2_ = (long long)minimum + maximum;
    half2_ = maximum > minimum ? (long long)maximum - minimum : 0;  // no range: never a direction
    direction_ = 0;
}

bool PadAxis::moveTo(int value, PadInput *pressed)
{
    // Twice the distance from the centre, against twice the half range.
    if (half2_ == 0)
        return false;
    const long long off2 = 2LL * value - centre2_;
    int now = direction_;
    if (2 * std::llabs(off2) > half2_)
        now = off2 < 0 ? -1 : 1;  // out past half the range
    else if (4 * std::llabs(off2) < half2_ || (off2 < 0) != (direction_ < 0))
        now = 0;  // back within a quarter, or on its way to the other side
    const bool turned = now != direction_ && now != 0;
    direction_ = now;
    if (turned)
        *pressed = now < 0 ? negative_ : positive_;
    return turned;
}

}  // namespace wurlo
