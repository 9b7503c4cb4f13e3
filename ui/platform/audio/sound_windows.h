#pragma once
// Windows only (playsound.cpp): sound output through the system's own
// asynchronous call, which plays a WAV file from memory and stops the sound
// still playing when a new one starts.

#include "ui/platform/audio/sound.h"

#include <functional>

namespace wurlo {

// The call as the device makes it: (WAV file in memory, flags), or (null, 0)
// to stop. PlaySoundW with SND_MEMORY; tests hand in a fake.
using PlaySoundCall = std::function<bool(const void *wav, unsigned flags)>;

std::unique_ptr<AudioDevice> makePlaySoundDevice(PlaySoundCall call);

}  // namespace wurlo
