/*
 * Maps each sound event to its file name in one switch, from which the table in soundFor takes
 * both the plain name and the resource path, so the two always agree.
 */
#include "ui/sounds.h"

#include "assets/sounds.h"

namespace wurlo {

namespace {
const char *soundName(SoundEvent e)
{
    switch (e) {
    case SoundEvent::Eat: return sound::kEat;
    case SoundEvent::Crash: return sound::kCrash;
    case SoundEvent::Record: return sound::kRecord;
    }
    return "";
}
}  // namespace

QString soundFileName(SoundEvent e)
{
    return QLatin1String(soundName(e));
}

std::optional<PcmSound> soundFor(SoundEvent e)
{
    // Kept for the run: a sound is read again only when its file changed.
    static ReplaceableSound sounds[] = {
        {soundFileName(SoundEvent::Eat), sound::resourcePath(soundName(SoundEvent::Eat))},
        {soundFileName(SoundEvent::Crash), sound::resourcePath(soundName(SoundEvent::Crash))},
        {soundFileName(SoundEvent::Record), sound::resourcePath(soundName(SoundEvent::Record))},
    };
    // The indices follow the row order of the table above, so Crash, its second row, reads
    // sounds[1]; reordering rows without these cases would play the wrong sound.
    switch (e) {
    case SoundEvent::Eat: return sounds[0].read();
    case SoundEvent::Crash: return sounds[1].read();
    case SoundEvent::Record: return sounds[2].read();
    }
    return std::nullopt;
}

}  // namespace wurlo
