#pragma once
// The game's sound files: plain PCM WAV only, checked whole before a single
// sample reaches the audio device. Anything else plays nothing. Parser and
// writer deal in bytes only: every system's build shares them, and the asset
// generator writes the bundled sounds with the same writer.

#include <QByteArray>
#include <optional>

namespace wurlo {

struct PcmSound {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little endian)
    QByteArray samples;     // whole frames only, never empty

    int frameBytes() const { return channels * bitsPerSample / 8; }
};

// Our sounds are a few dozen KiB; a file beyond this is no sound effect and
// is never read.
inline constexpr qint64 kMaxSoundFileSize = 4 * 1024 * 1024;

// A RIFF/WAVE file with a fmt chunk of plain PCM (format 1, or extensible
// with the PCM sub-format; 1-2 channels, 8 or 16 bits, 1000-192000 frames a
// second, the block alignment of one frame) and a data chunk of at least one
// frame. Where the data chunk claims 0 bytes, 0xFFFFFFFF or more than the
// file holds, its samples run to the end of the file, or to the first "LIST",
// "id3 ", "cue " or "fact" chunk after them that starts at an even place and
// ends within the file. Whole frames only.
std::optional<PcmSound> parsePcmWav(const QByteArray &file);

// The sound as a plain PCM WAV file of its own: the 44-byte header (RIFF,
// fmt, data), then the samples, padded to an even length as chunks are. What
// a system call that plays WAV files from memory is handed.
QByteArray pcmWavFile(const PcmSound &sound);

}  // namespace wurlo
