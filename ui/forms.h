#pragma once

namespace wurlo {

// Creates the five windows, in the order the game needs them: the main
// window first (its creation lays out the board and draws the start screen),
// then the options, game-over, about and best-score dialogs.
void createForms();
void destroyForms();

}  // namespace wurlo
