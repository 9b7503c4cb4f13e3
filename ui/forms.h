#pragma once

#include "core/game.h"
#include "ui/platform/audio/sound.h"

#include <memory>

namespace wurlo {

// Creates the five windows whole: createStartForms() then finishForms().
// Tests hand in their own random source and sound recorder.
void createForms(std::unique_ptr<Random> rnd = nullptr, std::unique_ptr<Sounds> sounds = nullptr);
// What the start needs before the splash can show: the main window (its
// creation lays out the board) and the about dialog that is the splash.
void createStartForms(std::unique_ptr<Random> rnd = nullptr, std::unique_ptr<Sounds> sounds = nullptr);
// The options, game-over and best-score dialogs. Nobody sees them before
// the splash is closed, so the start makes them once the splash is on the
// screen. Runs once; later calls do nothing.
void finishDialogs();
// The faceplate with the start screen, then finishDialogs(). The start does
// this when the splash has gone: the faceplate's picture (near 2 MB with
// what is drawn from it) is not held while the splash waits for the
// player. Runs once; later calls do nothing.
void finishForms();
void destroyForms();

}  // namespace wurlo
