// Sound output through ALSA. The library is opened by hand on the sound
// thread the first time a sound is wanted, so the start of the program maps
// none of it. On a desktop ALSA's default device leads to the sound server.

#include "ui/platform/audio/sound.h"

#include <alsa/asoundlib.h>
#include <algorithm>
#include <dlfcn.h>
#include <string>

namespace wurlo {

namespace {

void quiet(const char *, int, const char *, int, const char *, ...) {}

class AlsaDevice : public AudioDevice {
public:
    AlsaDevice(void *lib, const char *pcmName) : lib_(lib), pcmName_(pcmName) {}
    ~AlsaDevice() override
    {
        // The library keeps its parsed configuration for good otherwise: a
        // leak for the checkers once the library is unloaded.
        if (freeConfig_)
            freeConfig_();
        dlclose(lib_);
    }

    bool resolve()
    {
        return sym(open_, "snd_pcm_open") && sym(nonblock_, "snd_pcm_nonblock") && sym(setParams_, "snd_pcm_set_params")
               && sym(writei_, "snd_pcm_writei") && sym(recover_, "snd_pcm_recover") && sym(state_, "snd_pcm_state")
               && sym(start_, "snd_pcm_start") && sym(delay_, "snd_pcm_delay") && sym(drop_, "snd_pcm_drop")
               && sym(drain_, "snd_pcm_drain") && sym(close_, "snd_pcm_close")
               && sym(errorHandler_, "snd_lib_error_set_handler") && sym(freeConfig_, "snd_config_update_free_global");
    }

    void silenceLibrary() { errorHandler_(quiet); }

    void play(const PcmSound &sound, const StopWithin &stopWithin) override
    {
        // Opened for each sound and closed after it: between sounds the
        // device is free for others and nothing here runs.
        snd_pcm_t *pcm = nullptr;
        if (open_(&pcm, pcmName_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return;
        const snd_pcm_format_t format = sound.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (nonblock_(pcm, 0) < 0
            || setParams_(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound.channels),
                          unsigned(sound.sampleRate), 1, 100000) < 0) {
            close_(pcm);
            return;
        }
        const char *data = sound.samples.constData();
        const snd_pcm_uframes_t frames = snd_pcm_uframes_t(sound.samples.size() / sound.frameBytes());
        const snd_pcm_uframes_t chunk = snd_pcm_uframes_t(sound.sampleRate / 50);  // 20 ms
        bool stopped = false;
        for (snd_pcm_uframes_t done = 0; done < frames && !(stopped = stopWithin({}));) {
            snd_pcm_sframes_t n = writei_(pcm, data + done * snd_pcm_uframes_t(sound.frameBytes()),
                                          std::min(chunk, frames - done));
            if (n < 0)
                n = recover_(pcm, int(n), 1);
            if (n < 0)
                break;
            done += snd_pcm_uframes_t(n);
        }
        if (!stopped) {
            // A sound shorter than the device's buffer has not started yet.
            if (state_(pcm) == SND_PCM_STATE_PREPARED)
                start_(pcm);
            snd_pcm_sframes_t left = 0;
            if (delay_(pcm, &left) < 0)
                left = 0;
            stopped = stopWithin(std::chrono::milliseconds(left * 1000 / sound.sampleRate));
        }
        if (stopped)
            drop_(pcm);
        else
            drain_(pcm);  // what little is left
        close_(pcm);
    }

private:
    template <typename F>
    bool sym(F &f, const char *name)
    {
        f = reinterpret_cast<F>(dlsym(lib_, name));
        return f != nullptr;
    }

    void *lib_;
    std::string pcmName_;
    decltype(&snd_pcm_open) open_ = nullptr;
    decltype(&snd_pcm_nonblock) nonblock_ = nullptr;
    decltype(&snd_pcm_set_params) setParams_ = nullptr;
    decltype(&snd_pcm_writei) writei_ = nullptr;
    decltype(&snd_pcm_recover) recover_ = nullptr;
    decltype(&snd_pcm_state) state_ = nullptr;
    decltype(&snd_pcm_start) start_ = nullptr;
    decltype(&snd_pcm_delay) delay_ = nullptr;
    decltype(&snd_pcm_drop) drop_ = nullptr;
    decltype(&snd_pcm_drain) drain_ = nullptr;
    decltype(&snd_pcm_close) close_ = nullptr;
    decltype(&snd_lib_error_set_handler) errorHandler_ = nullptr;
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
    return device;
}

}  // namespace wurlo
