#pragma once
// The game's sounds: the names the generator gives the files it synthesises
// (embedded among the resources beside the pictures of art.h) and under which
// the game looks for a file of the player's own (ui/sounds.cpp). The WAV
// writer both use is the player's (ui/platform/audio/wav.h).

#include "assets/resources.h"

#include <QString>

#include <array>

namespace wurlo::sound {

inline constexpr const char *kEat = "mampf.wav";
inline constexpr const char *kCrash = "crash.wav";
inline constexpr const char *kRecord = "rekord.wav";
inline constexpr std::array kSounds{kEat, kCrash, kRecord};

// The bundled copy of `sound` among the resources: ":/assets/mampf.wav".
QString resourcePath(const char *sound);

}  // namespace wurlo::sound
