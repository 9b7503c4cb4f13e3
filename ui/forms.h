#pragma once

#include "core/game.h"
#include "ui/platform/sound.h"

#include <memory>

namespace wurlo {

// Creates the five windows, in the order the game needs them: the main
// window first (its creation lays out the board and draws the start screen),
// then the options, game-over, about and best-score dialogs.
// Tests hand in their own random source and sound recorder.
void createForms(std::unique_ptr<Random> rnd = nullptr, std::unique_ptr<Sounds> sounds = nullptr);
void destroyForms();

}  // namespace wurlo
