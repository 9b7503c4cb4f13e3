#pragma once
// wurlo.ini: five lines, each one decimal integer ending in CR LF: the
// tolerance, the tick interval in ms, the best score, the window's left and
// top edge. Read once at start-up, written once at exit; never an error
// message, never an exception.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace wurlo {

inline constexpr const char *kSettingsFile = "wurlo.ini";

struct Settings {
    int32_t toleranz = 1;
    uint32_t interval = 125;
    int32_t rekord = 0;
    int32_t left = 0;
    int32_t top = 0;
    bool operator==(const Settings &) const = default;
};

// Reads the five values from the file's bytes. `s` holds the values in force;
// a missing value is 0, a value that is no 32-bit decimal number (or a
// negative interval) leaves the one in force.
void parseSettings(const QByteArray &bytes, Settings &s);
QByteArray formatSettings(const Settings &s);

// False when the file does not exist or cannot be opened.
bool loadSettings(const QString &path, Settings &s);
// Replaces the file in one step, so a failure never leaves half a file; a
// write-protected file is left alone, even for root. Returns whether it wrote.
bool saveSettings(const QString &path, const Settings &s);

}  // namespace wurlo
