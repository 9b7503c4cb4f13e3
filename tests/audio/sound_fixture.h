#pragma once
// What the sound tests of both systems share: WAV files built from their
// parts, each test in a fresh current folder, and a device that records what
// it is given.

#include "ui/platform/audio/sound.h"
#include "ui/sounds.h"
#include "ui/platform/audio/wav.h"
#include "../support/temp_folder.h"

#include <QByteArray>
#include <QtEndian>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace wurlo::test {

using namespace std::chrono_literals;

// A WAV file from its parts; each test case breaks one of them.
struct WavParts {
    QByteArray riff = "RIFF", wave = "WAVE";
    quint16 format = 1, channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    qint64 byteRate = -1, blockAlign = -1;  // -1: consistent with the rest
    QByteArray extension;                   // after the 16 bytes every fmt has
    qint64 fmtSize = -1;                    // -1: all of it
    QByteArray before;                      // chunks between fmt and data
    QByteArray after;                       // chunks after the data
    QByteArray samples = QByteArray(400, '\x10');
    qint64 dataSize = -1;  // -1: the samples' size
    bool fmt = true, data = true, dataFirst = false;
};

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 size = -1)
{
    QByteArray c = id + le32(quint32(size < 0 ? body.size() : size)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

inline QByteArray wav(const WavParts &p)
{
    const quint16 align = quint16(p.blockAlign < 0 ? p.channels * p.bits / 8 : p.blockAlign);
    QByteArray fmt = le16(p.format) + le16(p.channels) + le32(p.rate)
                     + le32(quint32(p.byteRate < 0 ? p.rate * align : p.byteRate)) + le16(align) + le16(p.bits)
                     + p.extension;
    if (p.fmtSize >= 0)
        fmt = fmt.left(p.fmtSize);
    const QByteArray fmtChunk = p.fmt ? chunk("fmt ", fmt) : QByteArray();
    const QByteArray dataChunk = p.data ? chunk("data", p.samples, p.dataSize) : QByteArray();
    const QByteArray body =
        p.wave + (p.dataFirst ? dataChunk + fmtChunk : fmtChunk + p.before + dataChunk) + p.after;
    return p.riff + le32(quint32(body.size())) + body;
}

// The fmt extension of WAVE_FORMAT_EXTENSIBLE, with the sub-format's GUID.
inline QByteArray extensible(quint16 bits, const char *guidHex)
{
    return le16(22) + le16(bits) + le32(4) + QByteArray::fromHex(guidHex);
}
inline const char *const kPcmGuid = "0100000000001000800000aa00389b71";
inline const char *const kFloatGuid = "0300000000001000800000aa00389b71";



// Each test runs in a fresh current folder, where the game looks for sounds.
class SoundFiles : public InTempDir {};
class SoundPlayerTest : public InTempDir {};

// A device that records what it is given. It opens only when `ready` is set
// and plays each sound until told to stop when `endless` is set.
struct FakeDevice : AudioDevice {
    struct Log {
        std::mutex m;
        std::condition_variable cv;
        std::vector<QByteArray> started, stopped, finished;
        template <typename Pred>
        bool waitFor(Pred p)
        {
            std::unique_lock l(m);
            return cv.wait_for(l, 10s, p);
        }
    };
    FakeDevice(Log *log, bool endless) : log(log), endless(endless) {}
    void play(const PcmSound &s, const StopWithin &stopWithin) override
    {
        {
            std::lock_guard l(log->m);
            log->started.push_back(s.samples);
        }
        log->cv.notify_all();
        const bool stopped = endless ? stopWithin(1h) : stopWithin(0ms);
        {
            std::lock_guard l(log->m);
            (stopped ? log->stopped : log->finished).push_back(s.samples);
        }
        log->cv.notify_all();
    }
    Log *log;
    bool endless;
};

inline QByteArray bundled(SoundEvent e)
{
    const std::optional<PcmSound> s = readPcmWav(QStringLiteral(":/assets/") + soundFileName(e));
    return s ? s->samples : QByteArray();
}

}  // namespace wurlo::test
