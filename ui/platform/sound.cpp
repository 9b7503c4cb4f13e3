#include "ui/platform/sound.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace wurlo {

SoundPlayer::SoundPlayer()
{
    for (const char *name : {"mampf.wav", "crash.wav", "rekord.wav"}) {
        auto *effect = new QSoundEffect;
        effect->setSource(QUrl(QStringLiteral("qrc:/assets/") + QLatin1String(name)));
        bundled_.insert(QLatin1String(name), effect);
    }
}

SoundPlayer::~SoundPlayer()
{
    qDeleteAll(bundled_);
}

QSoundEffect *SoundPlayer::effectFor(const QString &name)
{
    // Only a plain file name is looked up next to the player: the name is
    // ours, but keep it from ever reaching outside the current directory.
    const QFileInfo local(QDir::current(), QFileInfo(name).fileName());
    if (local.isFile() && local.isReadable()) {
        const QString path = local.absoluteFilePath();
        if (!local_ || localPath_ != path) {
            local_ = std::make_unique<QSoundEffect>();
            local_->setSource(QUrl::fromLocalFile(path));
            localPath_ = path;
        }
        return local_.get();
    }
    return bundled_.value(name, nullptr);
}

void SoundPlayer::play(const QString &name)
{
    if (current_)
        current_->stop();
    current_ = effectFor(name);
    if (current_)
        current_->play();
}

}  // namespace wurlo
