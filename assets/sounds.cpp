#include "assets/sounds.h"

#include "assets/resources.h"

#include <QtEndian>

#include <cstring>

namespace wurlo::sound {

QString resourcePath(const char *sound)
{
    return QLatin1Char(':') + QLatin1String(kResourcePrefix) + QLatin1Char('/') + QLatin1String(sound);
}

QByteArray pcmWavFile(int channels, int sampleRate, int bitsPerSample, const QByteArray &samples)
{
    const int frameBytes = channels * bitsPerSample / 8;
    QByteArray file(44, '\0');
    char *h = file.data();
    const auto put32 = [h](int at, quint32 v) { qToLittleEndian(v, h + at); };
    const auto put16 = [h](int at, quint16 v) { qToLittleEndian(v, h + at); };
    std::memcpy(h, "RIFF", 4);
    put32(4, quint32(36 + samples.size()));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, quint16(channels));
    put32(24, quint32(sampleRate));
    put32(28, quint32(sampleRate * frameBytes));
    put16(32, quint16(frameBytes));
    put16(34, quint16(bitsPerSample));
    std::memcpy(h + 36, "data", 4);
    put32(40, quint32(samples.size()));
    file += samples;
    if (samples.size() % 2)
        file += '\0';  // chunks end on an even length
    return file;
}

}  // namespace wurlo::sound
