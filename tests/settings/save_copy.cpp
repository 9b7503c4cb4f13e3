// One copy of the game closing: saves the settings on its command line to
// the file named first, as the game does at exit, and says by its status
// whether it wrote (0) or not (1). The settings-file tests start it as a
// process of its own, under strace where a system call is to stall or fail.
//   wurlo_save_copy FILE TOLERANZ INTERVAL REKORD LEFT TOP [SOUND-OFF]

#include "ui/settings.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 7)
        return 2;
    const auto number = [&](int i) { return i < argc ? std::atoll(argv[i]) : 0; };
    wurlo::Settings s;
    s.toleranz = int32_t(number(2));
    s.interval = uint32_t(number(3));
    s.rekord = int32_t(number(4));
    s.left = int32_t(number(5));
    s.top = int32_t(number(6));
    s.soundOff = number(7) != 0;
    return wurlo::saveSettings(QString::fromLocal8Bit(argv[1]), s) ? 0 : 1;
}
