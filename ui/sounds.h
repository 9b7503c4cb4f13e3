#pragma once
// Which file each of the game's sounds plays. The names are those of the
// bundled files (assets/sounds.h); the sound player (ui/platform/audio) gets
// an event's samples here.

#include "ui/platform/audio/sound.h"

#include <QString>
#include <optional>

namespace wurlo {

// The one place where an event gets its file name.
QString soundFileName(SoundEvent e);

// The file for `e`, checked: the working folder's copy when there is a
// readable file of that name (a broken one gives nothing), else the bundled
// one. The player's SoundSource.
std::optional<PcmSound> soundFor(SoundEvent e);

}  // namespace wurlo
