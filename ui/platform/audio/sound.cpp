#include "ui/platform/audio/sound.h"

#include "ui/platform/files/regularfile.h"

#include <QFile>
#include <system_error>

namespace wurlo {

std::optional<PcmSound> readPcmWav(const QString &path)
{
    // The program's own sounds are resources, in memory; any other file is
    // opened so that nothing in its place can block, and read only if small.
    if (path.startsWith(u':')) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSoundFileSize)
            return std::nullopt;
        return parsePcmWav(f.readAll());
    }
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxSoundFileSize);
    return bytes ? parsePcmWav(*bytes) : std::nullopt;
}

ReplaceableSound::ReplaceableSound(QString fileName, QString bundled)
    : fileName_(std::move(fileName)), bundled_(std::move(bundled))
{
}

std::optional<PcmSound> ReplaceableSound::read()
{
    std::lock_guard lock(mutex_);
    // The bare name, so the working folder is used as it is: a path built
    // from its name would miss a folder whose name is not valid UTF-8.
    if (const std::optional<FileStamp> stamp = regularFileStamp(fileName_)) {
        if (stamp == stamp_)
            return local_;
        // Gone or swapped for something else since the look: the bundled
        // sound, and the file is looked at anew next time.
        stamp_.reset();
        if (const std::optional<QByteArray> bytes = readRegularFile(fileName_, kMaxSoundFileSize)) {
            local_ = parsePcmWav(*bytes);
            stamp_ = stamp;
            return local_;
        }
    } else {
        stamp_.reset();
        local_.reset();
    }
    if (!bundledSound_)
        bundledSound_ = readPcmWav(bundled_);
    return *bundledSound_;
}

// What the player and its thread share. The thread holds it too, so a thread
// left behind at the end never touches freed memory.
struct SoundPlayer::State {
    State(SoundSource source, DeviceFactory makeDevice) : source(std::move(source)), makeDevice(std::move(makeDevice)) {}
    void run();
    bool stopAsked() const { return quit || hush || pending.has_value(); }

    const SoundSource source;
    const DeviceFactory makeDevice;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<SoundEvent> pending;  // only the latest request counts
    bool hush = false;                  // stop the sound playing, play nothing
    bool quit = false;
    bool running = false;  // a thread is in run()
};

SoundPlayer::SoundPlayer(SoundSource source, DeviceFactory makeDevice)
    : state_(std::make_shared<State>(std::move(source), std::move(makeDevice)))
{
}

SoundPlayer::~SoundPlayer()
{
    std::unique_lock lock(state_->mutex);
    state_->quit = true;
    state_->changed.notify_all();
    const bool ended = state_->changed.wait_for(lock, kExitWait, [this] { return !state_->running; });
    lock.unlock();
    if (!thread_.joinable())
        return;
    if (ended)
        thread_.join();
    else
        thread_.detach();  // held by the device: it ends when the device lets it go
}

void SoundPlayer::play(SoundEvent e)
{
    wake(e);
}

void SoundPlayer::stop()
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->running)
            return;  // nothing plays without the thread
        state_->pending.reset();
        state_->hush = true;
    }
    state_->changed.notify_all();
}

void SoundPlayer::prepare()
{
    wake(std::nullopt);
}

void SoundPlayer::wake(std::optional<SoundEvent> e)
{
    {
        std::lock_guard lock(state_->mutex);
        if (e)
            state_->pending = e;
        if (!state_->running) {
            try {
                thread_ = std::thread([s = state_] {
                    s->run();
                    std::lock_guard ended(s->mutex);
                    s->running = false;
                    s->changed.notify_all();
                });
                state_->running = true;
            } catch (const std::system_error &) {
                // No thread to be had (the process limit is reached): this
                // sound is not heard, as with no device; the next one tries
                // again.
                state_->pending.reset();
            }
        }
    }
    state_->changed.notify_all();
}

void SoundPlayer::State::run()
{
    // Loading the audio library and finding the device take a while: asks
    // that come meanwhile wait in pending and are played once it is done.
    const std::unique_ptr<AudioDevice> device = makeDevice();
    const AudioDevice::StopWithin stopWithin = [this](std::chrono::milliseconds d) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, d, [this] { return stopAsked(); });
    };
    for (;;) {
        SoundEvent e;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return stopAsked(); });  // sleeps, no polling
            if (quit)
                return;
            hush = false;
            if (!pending)
                continue;
            e = *pending;
            pending.reset();
        }
        if (!device || !source)
            continue;  // no device or nothing to play: silence
        if (const std::optional<PcmSound> sound = source(e))
            device->play(*sound, stopWithin);
    }
}

}  // namespace wurlo
