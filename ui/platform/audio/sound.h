#pragma once
// The sound player. The window asks for an event; the player gets its samples
// from the game's source of sounds (ui/sounds.h: which file, checked) and
// plays them on a thread of its own, so asking returns at once and a tick
// never waits for audio. A new sound stops the one still playing. No device,
// a broken file, no thread to be had: silence, never an error. A device that
// stalls holds up neither the game nor its end.
// The system's output, openSystemAudio(), has one implementation for each
// system: alsa.cpp and playsound.cpp.

#include "ui/platform/audio/wav.h"
#include "ui/platform/files/regularfile.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace wurlo {

enum class SoundEvent { Eat, Crash, Record };

// Where the player gets the samples of an event, on its thread; nothing
// plays nothing.
using SoundSource = std::function<std::optional<PcmSound>(SoundEvent)>;

// Reads and parses `path`, a regular file (or resource) of at most
// kMaxSoundFileSize bytes; a relative path is taken relative to the working
// folder.
std::optional<PcmSound> readPcmWav(const QString &path);

// A sound the player may replace: the working folder's file `fileName` when
// there is a readable one (a broken one gives nothing), else `bundled`. Each
// is read once and kept: the bundled one for the run, the player's file
// until it changes (another file at the name, another size or time of
// change), which a look at its stamp tells before each sound. Safe to use
// from any thread.
class ReplaceableSound {
public:
    ReplaceableSound(QString fileName, QString bundled);
    std::optional<PcmSound> read();

private:
    const QString fileName_, bundled_;
    std::mutex mutex_;
    std::optional<std::optional<PcmSound>> bundledSound_;  // once read
    std::optional<FileStamp> stamp_;                       // of the file that local_ was read from
    std::optional<PcmSound> local_;
};

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void play(SoundEvent e) = 0;
    // Cuts the sound still playing short; nothing more reaches the device
    // until the next play().
    virtual void stop() {}
    // The splash has gone: load the audio layer now, so that the first sound
    // of a game need not wait for it.
    virtual void prepare() {}
};

// Where the samples go. play() returns once the sound has been heard, or as
// soon as `stopWithin(d)`, which waits at most d, answers true; it asks often
// (every 20 ms or so) and waits for the device only a bounded time each. A
// device that plays on by itself until the next play() returns at once.
class AudioDevice {
public:
    using StopWithin = std::function<bool(std::chrono::milliseconds)>;
    virtual ~AudioDevice() = default;
    virtual void play(const PcmSound &sound, const StopWithin &stopWithin) = 0;
};

// The system's sound output, or null where there is none: ALSA on Linux,
// whose library is loaded only now (alsa.cpp), PlaySoundW on Windows
// (playsound.cpp).
std::unique_ptr<AudioDevice> openSystemAudio(const char *pcmName = "default");

class SoundPlayer : public Sounds {
public:
    using DeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;
    // Nothing is loaded or started until the first prepare() or play().
    explicit SoundPlayer(SoundSource source, DeviceFactory makeDevice = [] { return openSystemAudio(); });
    // Stops the sound and waits for the thread at most kExitWait: a device
    // can hold it far longer (a stalled sound server's open waits 30 s), and
    // the game's end must not wait for it. A thread still held then is left
    // to end by itself; it owns everything it uses.
    ~SoundPlayer() override;
    void play(SoundEvent e) override;
    void stop() override;
    void prepare() override;

    static constexpr std::chrono::milliseconds kExitWait{500};

private:
    struct State;
    void wake(std::optional<SoundEvent> e);

    std::shared_ptr<State> state_;  // shared with the thread
    std::thread thread_;
};

}  // namespace wurlo
