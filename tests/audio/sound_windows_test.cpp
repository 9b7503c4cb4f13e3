// Sound on Windows: PlaySoundW gets the checked sound as a WAV file in
// memory, asynchronously and with no default sound; a new sound stops the
// old one before the old one's bytes go; asking never waits.

#include "ui/platform/audio/sound_windows.h"
#include "ui/platform/audio/wav.h"
#include "ui/sounds.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <future>
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

using namespace wurlo;
using namespace std::chrono_literals;

namespace {

constexpr unsigned kPlayFlags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT;

PcmSound tone(char fill, int bytes = 800)
{
    PcmSound s;
    s.channels = 1;
    s.sampleRate = 22050;
    s.bitsPerSample = 16;
    s.samples = QByteArray(bytes, fill);
    return s;
}

// The WAV file PlaySoundW was handed, as far as its RIFF header says.
QByteArray wavAt(const void *p)
{
    const auto *bytes = static_cast<const char *>(p);
    return QByteArray(bytes, 8 + qsizetype(qFromLittleEndian<quint32>(bytes + 4)));
}

// Records every call; checks that a sound still playing is stopped before
// its bytes are given back, as Windows reads them while it plays.
struct FakePlaySound {
    struct Call {
        bool stop;
        unsigned flags;
        QByteArray wav;
    };
    std::vector<Call> calls;
    const void *playing = nullptr;
    QByteArray playingCopy;
    bool succeed = true;
    std::vector<std::string> faults;

    PlaySoundCall call()
    {
        return [this](const void *wav, unsigned flags) {
            if (!wav) {
                if (playing && wavAt(playing) != playingCopy)
                    faults.push_back("the sound's bytes changed while it played");
                calls.push_back({true, flags, {}});
                playing = nullptr;
                return true;
            }
            if (playing)
                faults.push_back("a new sound started while the old one's bytes were in use, without a stop");
            calls.push_back({false, flags, wavAt(wav)});
            if (succeed) {
                playing = wav;
                playingCopy = wavAt(wav);
            }
            return succeed;
        };
    }
};

}  // namespace

TEST(PlaySoundDevice, PlaysTheCheckedSoundFromMemoryAndStopsItBeforeTheNext)
{
    FakePlaySound fake;
    {
        const std::unique_ptr<AudioDevice> device = makePlaySoundDevice(fake.call());
        const PcmSound a = tone('\x11'), b = tone('\x22', 1200);
        device->play(a, [](auto) { return false; });
        ASSERT_EQ(fake.calls.size(), 1u);
        EXPECT_EQ(fake.calls[0].flags, kPlayFlags);
        const std::optional<PcmSound> heard = parsePcmWav(fake.calls[0].wav);
        ASSERT_TRUE(heard) << "PlaySoundW gets a WAV file our own checks accept";
        EXPECT_EQ(heard->samples, a.samples);
        EXPECT_EQ(heard->sampleRate, a.sampleRate);
        EXPECT_EQ(heard->channels, a.channels);
        EXPECT_EQ(heard->bitsPerSample, a.bitsPerSample);

        device->play(b, [](auto) { return false; });
        ASSERT_EQ(fake.calls.size(), 3u);
        EXPECT_TRUE(fake.calls[1].stop);
        EXPECT_FALSE(fake.calls[2].stop);
        EXPECT_EQ(parsePcmWav(fake.calls[2].wav)->samples, b.samples);
    }
    ASSERT_EQ(fake.calls.size(), 4u) << "closing the game stops the last sound";
    EXPECT_TRUE(fake.calls[3].stop);
    EXPECT_EQ(fake.faults, std::vector<std::string>{});
}

TEST(PlaySoundDevice, ASoundWindowsDidNotTakeNeedsNoStop)
{
    FakePlaySound fake;
    fake.succeed = false;  // no sound device, say
    {
        const std::unique_ptr<AudioDevice> device = makePlaySoundDevice(fake.call());
        device->play(tone('\x11'), [](auto) { return false; });
        device->play(tone('\x22'), [](auto) { return false; });
    }
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_FALSE(fake.calls[0].stop);
    EXPECT_FALSE(fake.calls[1].stop);
}

TEST(PlaySoundDevice, ThroughThePlayerAskingNeverWaitsAndTheBundledSoundIsPlayed)
{
    QTemporaryDir empty;  // no sound files beside the game: the bundled ones
    const QString old = QDir::currentPath();
    QDir::setCurrent(empty.path());
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<QByteArray> played;
    {
        SoundPlayer player(soundFor, [&] {
            return makePlaySoundDevice([&, first = true](const void *wav, unsigned) mutable {
                if (wav && first) {
                    first = false;
                    entered.set_value();
                    released.wait_for(10s);  // Windows taking its time
                    played.set_value(wavAt(wav));
                }
                return true;
            });
        });
        player.play(SoundEvent::Crash);
        ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);
        player.play(SoundEvent::Eat);  // returns although the system call has not
        release.set_value();
        auto heard = played.get_future();
        ASSERT_EQ(heard.wait_for(10s), std::future_status::ready);
        const std::optional<PcmSound> s = parsePcmWav(heard.get());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->samples, readPcmWav(QStringLiteral(":/assets/crash.wav"))->samples);
    }
    QDir::setCurrent(old);
}

// The real call, under Wine: with or without a sound device, playing and
// closing come back.
TEST(PlaySoundDevice, TheSystemCallComesBack)
{
    auto done = std::async(std::launch::async, [] {
        SoundPlayer player(soundFor, [] { return openSystemAudio(); });
        player.play(SoundEvent::Crash);
        std::this_thread::sleep_for(100ms);
        player.play(SoundEvent::Record);
        std::this_thread::sleep_for(100ms);
    });
    EXPECT_EQ(done.wait_for(20s), std::future_status::ready) << "playing or closing hangs";
}
