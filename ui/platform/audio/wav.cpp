#include "ui/platform/audio/wav.h"

#include <QtEndian>
#include <cstring>

namespace wurlo {

namespace {
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

constexpr int kFormatPcm = 1;
constexpr int kFormatExtensible = 0xFFFE;
// The sub-format of an extensible fmt that holds plain PCM.
constexpr char kPcmSubFormat[] = "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71";

// Reads a fmt chunk into `s`; false if it describes anything but plain PCM
// the device can play. The byte rate is not looked at: it follows from the
// rest, and some programs write it wrong.
bool readFmt(const QByteArray &file, qint64 body, qint64 size, PcmSound &s)
{
    if (size < 16)
        return false;
    const int format = u16(file, body);
    s.channels = u16(file, body + 2);
    s.sampleRate = int(u32(file, body + 4));
    const int blockAlign = u16(file, body + 12);
    s.bitsPerSample = u16(file, body + 14);
    const bool pcm = format == kFormatPcm
                     || (format == kFormatExtensible && size >= 40
                         && file.mid(body + 24, 16) == QByteArray::fromRawData(kPcmSubFormat, 16));
    return pcm && s.channels >= 1 && s.channels <= 2 && (s.bitsPerSample == 8 || s.bitsPerSample == 16)
           && s.sampleRate >= 1000 && s.sampleRate <= 192000 && blockAlign == s.frameBytes();
}

// Where data that claims to run to the end of the file ends: at the first
// chunk that programs writing as they record append after the samples (tags,
// cue points, a frame count), at an even place and whole within the file, or
// else at the end. Its bytes would otherwise be played as a click.
qint64 streamedDataEnd(const QByteArray &file, qint64 from)
{
    static constexpr const char *kTrailers[] = {"LIST", "id3 ", "cue ", "fact"};
    for (qint64 at = from; at + 8 <= file.size(); at += 2) {
        const char *id = file.constData() + at;
        for (const char *trailer : kTrailers)
            if (std::memcmp(id, trailer, 4) == 0 && at + 8 + qint64(u32(file, at + 4)) <= file.size())
                return at;
    }
    return file.size();
}
}  // namespace

std::optional<PcmSound> parsePcmWav(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    PcmSound s;
    bool haveFmt = false;
    qint64 dataAt = -1, dataSize = 0;
    // Chunks follow each other, each padded to an even length. Sizes are
    // compared as 64-bit numbers: a 32-bit size near 4 GiB must not wrap.
    for (qint64 at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qint64 size = u32(file, at + 4);
        const qint64 body = at + 8;
        if (id == "data" && dataAt < 0) {
            dataAt = body;
            // Programs that write as they record put 0 or 0xFFFFFFFF here,
            // and a recording cut short claims more than is left: the
            // samples then run to the end of the file, or to a chunk after
            // them.
            if (size == 0 || size == 0xFFFFFFFF || body + size > file.size()) {
                dataSize = streamedDataEnd(file, body) - body;
                break;
            }
            dataSize = size;
        } else if (body + size > file.size()) {
            // Cut short or lying about its size. Trailing odds and ends after
            // the sound don't matter; the format must be whole.
            if (id == "fmt ")
                return std::nullopt;
            break;
        } else if (id == "fmt ") {
            if (!readFmt(file, body, size, s))
                return std::nullopt;
            haveFmt = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFmt || dataAt < 0)
        return std::nullopt;
    const qint64 frames = dataSize / s.frameBytes();
    if (frames == 0)
        return std::nullopt;
    s.samples = file.mid(dataAt, frames * s.frameBytes());
    return s;
}

QByteArray pcmWavFile(const PcmSound &sound)
{
    const QByteArray &samples = sound.samples;
    QByteArray file(44, '\0');
    char *h = file.data();
    const auto put32 = [h](int at, quint32 v) { qToLittleEndian(v, h + at); };
    const auto put16 = [h](int at, quint16 v) { qToLittleEndian(v, h + at); };
    std::memcpy(h, "RIFF", 4);
    put32(4, quint32(36 + samples.size()));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, quint16(sound.channels));
    put32(24, quint32(sound.sampleRate));
    put32(28, quint32(sound.sampleRate * sound.frameBytes()));
    put16(32, quint16(sound.frameBytes()));
    put16(34, quint16(sound.bitsPerSample));
    std::memcpy(h + 36, "data", 4);
    put32(40, quint32(samples.size()));
    file += samples;
    if (samples.size() % 2)
        file += '\0';  // chunks end on an even length
    return file;
}

}  // namespace wurlo
