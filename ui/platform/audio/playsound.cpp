// Sound output on Windows through PlaySoundW, which does what the game asks
// of a sound by itself: it returns at once, plays from memory and ends the
// sound still playing when the next one starts.

#include "ui/platform/audio/sound_windows.h"

#include <windows.h>
#include <mmsystem.h>

namespace wurlo {

namespace {

class PlaySoundDevice : public AudioDevice {
public:
    explicit PlaySoundDevice(PlaySoundCall call) : call_(std::move(call)) {}
    ~PlaySoundDevice() override { stop(); }

    // Returns as soon as the sound has started: Windows plays it on. Its
    // bytes stay here until the next sound or the end, and the sound still
    // playing is stopped before its bytes go.
    void play(const PcmSound &sound, const StopWithin &) override
    {
        QByteArray next = pcmWavFile(sound);
        stop();
        if (call_(next.constData(), SND_MEMORY | SND_ASYNC | SND_NODEFAULT))
            playing_ = std::move(next);
    }

private:
    void stop()
    {
        if (playing_.isEmpty())
            return;
        call_(nullptr, 0);
        playing_.clear();
    }

    PlaySoundCall call_;
    QByteArray playing_;
};

}  // namespace

std::unique_ptr<AudioDevice> makePlaySoundDevice(PlaySoundCall call)
{
    return std::make_unique<PlaySoundDevice>(std::move(call));
}

// The device name is ALSA's business; Windows plays on the player's chosen
// output.
std::unique_ptr<AudioDevice> openSystemAudio(const char *)
{
    return makePlaySoundDevice([](const void *wav, unsigned flags) {
        return PlaySoundW(static_cast<LPCWSTR>(wav), nullptr, flags) != FALSE;
    });
}

}  // namespace wurlo
