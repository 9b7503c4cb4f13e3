/*
 * Turns a sound's file name into its Qt resource path.
 */
#include "assets/sounds.h"

#include "assets/resources.h"

namespace wurlo::sound {

QString resourcePath(const char *sound)
{
    // The prefix brings its own leading slash.
    return QLatin1Char(':') + QLatin1String(kResourcePrefix) + QLatin1Char('/') + QLatin1String(sound);
}

}  // namespace wurlo::sound
