#include "ui/platform/audio/sound.h"

#include <QDir>
#include <QFileInfo>

namespace wurlo {

QString soundFileName(SoundEvent e)
{
    switch (e) {
    case SoundEvent::Eat: return QStringLiteral("mampf.wav");
    case SoundEvent::Crash: return QStringLiteral("crash.wav");
    case SoundEvent::Record: return QStringLiteral("rekord.wav");
    }
    return {};
}

std::optional<PcmSound> soundFor(SoundEvent e)
{
    const QString name = soundFileName(e);
    const QFileInfo local(QDir::current(), name);
    if (local.isFile() && local.isReadable())
        return readPcmWav(local.absoluteFilePath());
    return readPcmWav(QStringLiteral(":/assets/") + name);
}

SoundPlayer::SoundPlayer(DeviceFactory makeDevice) : makeDevice_(std::move(makeDevice)) {}

SoundPlayer::~SoundPlayer()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SoundPlayer::play(SoundEvent e)
{
    wake(e);
}

void SoundPlayer::prepare()
{
    wake(std::nullopt);
}

void SoundPlayer::wake(std::optional<SoundEvent> e)
{
    {
        std::lock_guard lock(mutex_);
        if (e)
            pending_ = e;
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void SoundPlayer::run()
{
    // Loading the audio library and finding the device take a while: asks
    // that come meanwhile wait in pending_ and are played once it is done.
    const std::unique_ptr<AudioDevice> device = makeDevice_();
    const AudioDevice::StopWithin stopWithin = [this](std::chrono::milliseconds d) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, d, [this] { return stopAsked(); });
    };
    for (;;) {
        SoundEvent e;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopAsked(); });  // sleeps, no polling
            if (quit_)
                return;
            e = *pending_;
            pending_.reset();
        }
        if (!device)
            continue;  // no device: silence
        if (const std::optional<PcmSound> sound = soundFor(e))
            device->play(*sound, stopWithin);
    }
}

}  // namespace wurlo
