#pragma once
// Whether the program can reach its display, asked before the application
// object exists: without one, Qt aborts with a message about reinstalling.

namespace wurlo {

// Checks the X server the program will use (none is checked when the player
// chose another platform, or Wayland will be used). Prints one line to
// stderr saying what is missing and how to get it, and returns false, when
// no display answers.
bool displayReachable();

}  // namespace wurlo
