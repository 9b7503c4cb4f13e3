#pragma once
// The game's sounds: the names the generator gives the files it synthesises
// (embedded among the resources beside the pictures of art.h) and under which
// the player looks for a file of the player's own, and the one writer of the
// WAV files, which the generator and the game share.

#include "assets/resources.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace wurlo::sound {

inline constexpr const char *kEat = "mampf.wav";
inline constexpr const char *kCrash = "crash.wav";
inline constexpr const char *kRecord = "rekord.wav";
inline constexpr std::array kSounds{kEat, kCrash, kRecord};

// The bundled copy of `sound` among the resources: ":/assets/mampf.wav".
QString resourcePath(const char *sound);

// A plain PCM WAV file: the 44-byte header (RIFF, fmt, data), then
// `samples`, padded to an even length as chunks are.
QByteArray pcmWavFile(int channels, int sampleRate, int bitsPerSample, const QByteArray &samples);

}  // namespace wurlo::sound
