/*
 * Maps a sound event to one name, which picks both the replaceable file and its bundled resource,
 * so the two stay in step.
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
    // Reached only by a value that matches no case above.
    return "";
}
}  // namespace

QString soundFileName(SoundEvent e)
{
    return QLatin1String(soundName(e));
}

std::optional<PcmSound> soundFor(SoundEvent e)
{
    return readReplaceableSound(soundFileName(e), sound::resourcePath(soundName(e)));
}

}  // namespace wurlo
