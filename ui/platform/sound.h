#pragma once
// Plays the game's WAV sounds by bare file name: the file in the current
// directory when there is one, else the copy built into the program. Returns
// at once; a new sound stops the one still playing. No device, a broken file:
// silence, never an error.

#include <QHash>
#include <QString>
#include <memory>

class QSoundEffect;

namespace wurlo {

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void play(const QString &name) = 0;
};

class SoundPlayer : public Sounds {
public:
    // Loads the bundled sounds once.
    SoundPlayer();
    ~SoundPlayer() override;
    void play(const QString &name) override;

private:
    QSoundEffect *effectFor(const QString &name);

    QHash<QString, QSoundEffect *> bundled_;
    std::unique_ptr<QSoundEffect> local_;  // a file from the current directory
    QString localPath_;
    QSoundEffect *current_ = nullptr;
};

}  // namespace wurlo
