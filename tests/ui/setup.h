#pragma once
// How every widget-test program starts.

#include <functional>

namespace wurlo::test {

// Reads GoogleTest's flags, makes a fresh current folder (the game reads and
// writes wurlo.ini there), makes the application as the game makes it (whole
// scale factors, the game's stand-ins for its fonts) and runs the tests.
// `choosePlatform` runs in that folder just before the application is made,
// to set QT_QPA_PLATFORM; false from it ends the program with status 1.
// Where the platform is still unchosen, it is Qt's offscreen one.
int runWidgetTests(int argc, char **argv, const std::function<bool()> &choosePlatform = {});

}  // namespace wurlo::test
