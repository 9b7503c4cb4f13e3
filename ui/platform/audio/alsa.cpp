// Sound output through ALSA. The library is opened by hand on the sound
// thread once the splash has gone (the player's prepare()), so nothing of it
// is mapped while the splash comes up. On a desktop ALSA's default device
// leads to the sound server.

#include "ui/platform/audio/sound.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace wurlo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long one wait for room in the device lasts: a stop is seen this soon.
constexpr int kPollMs = 20;
// A device that takes no sample for this long has stalled: the sound is
// given up.
constexpr milliseconds kStalled{1000};

void quiet(const char *, int, const char *, int, const char *, ...) {}

// Devices alive in this process. ALSA's parsed configuration is shared by
// all of them: it is freed only with the last.
std::mutex liveMutex;
int liveDevices = 0;

class AlsaDevice : public AudioDevice {
public:
    AlsaDevice(void *lib, const char *pcmName) : lib_(lib), pcmName_(pcmName)
    {
        std::lock_guard lock(liveMutex);
        ++liveDevices;
    }
    ~AlsaDevice() override
    {
        // The library keeps its parsed configuration for good otherwise: a
        // leak for the checkers once the library is unloaded.
        {
            std::lock_guard lock(liveMutex);
            if (--liveDevices == 0 && freeConfig_)
                freeConfig_();
        }
        dlclose(lib_);
    }

    bool resolve()
    {
        return sym(open_, "snd_pcm_open") && sym(setParams_, "snd_pcm_set_params") && sym(writei_, "snd_pcm_writei")
               && sym(wait_, "snd_pcm_wait") && sym(prepare_, "snd_pcm_prepare") && sym(state_, "snd_pcm_state")
               && sym(start_, "snd_pcm_start") && sym(delay_, "snd_pcm_delay") && sym(drop_, "snd_pcm_drop")
               && sym(close_, "snd_pcm_close") && sym(errorHandler_, "snd_lib_error_set_handler")
               && sym(readConfig_, "snd_config_update") && sym(freeConfig_, "snd_config_update_free_global");
    }

    void silenceLibrary() { errorHandler_(quiet); }

    // ALSA reads its configuration files on the first open and keeps them
    // until the last device goes (each open only looks whether they
    // changed): read now, while nothing plays, so that the first sound of a
    // game is not held up by it.
    void readConfig() { readConfig_(); }

    void play(const PcmSound &sound, const StopWithin &stopWithin) override
    {
        // Opened for each sound and closed after it: between sounds the
        // device is free for others (a sound card without a sound server
        // takes one program at a time) and nothing here runs; an open costs
        // little once the configuration is read. It stays
        // non-blocking: a stalled sound server then answers "try again"
        // instead of holding this thread, which waits for room a little at a
        // time and looks for a stop in between. drain() is never called, as
        // it waits for as long as the server does.
        snd_pcm_t *pcm = nullptr;
        if (open_(&pcm, pcmName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return;
        const snd_pcm_format_t format = sound.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (setParams_(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound.channels),
                       unsigned(sound.sampleRate), 1, 100000)
            >= 0
            && write(pcm, sound, stopWithin))
            playOut(pcm, sound.sampleRate, stopWithin);
        drop_(pcm);
        close_(pcm);
    }

private:
    // Hands the device every frame; false if stopped, stalled or failed.
    bool write(snd_pcm_t *pcm, const PcmSound &sound, const StopWithin &stopWithin)
    {
        const char *data = sound.samples.constData();
        const snd_pcm_uframes_t frames = snd_pcm_uframes_t(sound.samples.size() / sound.frameBytes());
        const snd_pcm_uframes_t chunk = snd_pcm_uframes_t(sound.sampleRate / 50);  // 20 ms
        Clock::time_point progress = Clock::now();
        for (snd_pcm_uframes_t done = 0; done < frames;) {
            if (stopWithin({}) || Clock::now() - progress > kStalled)
                return false;
            const snd_pcm_sframes_t n = writei_(pcm, data + done * snd_pcm_uframes_t(sound.frameBytes()),
                                                std::min(chunk, frames - done));
            if (n == -EAGAIN) {
                wait_(pcm, kPollMs);  // full: wait a little for room
            } else if (n == -EPIPE) {
                if (prepare_(pcm) < 0)  // an underrun: start over from here
                    return false;
            } else if (n < 0) {
                return false;
            } else {
                done += snd_pcm_uframes_t(n);
                progress = Clock::now();
            }
        }
        return true;
    }

    // Lets the device play what it holds, as long as it makes progress and no
    // stop comes.
    void playOut(snd_pcm_t *pcm, int rate, const StopWithin &stopWithin)
    {
        // A sound shorter than the device's buffer has not started yet.
        if (state_(pcm) == SND_PCM_STATE_PREPARED)
            start_(pcm);
        Clock::time_point progress = Clock::now();
        snd_pcm_sframes_t before = -1, left = 0;
        while (delay_(pcm, &left) == 0 && left > 0) {
            if (left != before)
                progress = Clock::now();
            else if (Clock::now() - progress > kStalled)
                return;
            before = left;
            if (stopWithin(milliseconds(left * 1000 / rate + 1)))
                return;
        }
    }

    template <typename F>
    bool sym(F &f, const char *name)
    {
        f = reinterpret_cast<F>(dlsym(lib_, name));
        return f != nullptr;
    }

    void *lib_;
    std::string pcmName_;
    decltype(&snd_pcm_open) open_ = nullptr;
    decltype(&snd_pcm_set_params) setParams_ = nullptr;
    decltype(&snd_pcm_writei) writei_ = nullptr;
    decltype(&snd_pcm_wait) wait_ = nullptr;
    decltype(&snd_pcm_prepare) prepare_ = nullptr;
    decltype(&snd_pcm_state) state_ = nullptr;
    decltype(&snd_pcm_start) start_ = nullptr;
    decltype(&snd_pcm_delay) delay_ = nullptr;
    decltype(&snd_pcm_drop) drop_ = nullptr;
    decltype(&snd_pcm_close) close_ = nullptr;
    decltype(&snd_lib_error_set_handler) errorHandler_ = nullptr;
    decltype(&snd_config_update) readConfig_ = nullptr;
    decltype(&snd_config_update_free_global) freeConfig_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioDevice> openSystemAudio(const char *pcmName)
{
    void *lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    auto device = std::make_unique<AlsaDevice>(lib, pcmName);
    if (!device->resolve())
        return nullptr;
    // No device is no error for a game: ALSA would print one for each sound.
    device->silenceLibrary();
    device->readConfig();
    return device;
}

}  // namespace wurlo
