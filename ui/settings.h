#pragma once
// wurlo.ini: five lines, each one decimal integer ending in CR LF: the
// tolerance, the tick interval in ms, the best score, the window's left and
// top edge; and a sixth line "1" only while the sound is switched off, so a
// player who never switches it off keeps the five-line file, and a reader
// that stops after the fifth line reads either.
//
// Every later setting is a line "name=value" after the sixth, written only
// while it differs from its default; whenever one is written the sixth is
// written too ("0" with the sound on), so the six keep their places and a
// reader that knows only those reads the same. A player who changes none of
// them keeps the five-line file byte for byte. A name this game does not
// know (a later game's setting) is kept as it stands and written again.
//
// Read once at start-up, written once at exit; never an error message, never
// an exception. Needs QtCore only. The fields are listed once, in
// settings.cpp.

#include "core/defaults.h"
#include "ui/contrast.h"
#include "ui/language.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <cstdint>
#include <string_view>

namespace wurlo {

inline constexpr const char *kSettingsFile = "wurlo.ini";
// Blanks after the last line read as nothing: a save written in place over
// a longer old file pads the new lines with this until it has cut the rest
// off.
inline constexpr char kSettingsFiller = ' ';
// Reading stops here: far beyond any real settings file.
inline constexpr qsizetype kSettingsReadLimit = qsizetype(1) << 20;
// How many settings of later games are kept, and how long each may be.
inline constexpr qsizetype kLaterSettings = 16;
inline constexpr qsizetype kLaterSettingLength = 100;

struct Settings {
    int32_t toleranz = kDefaultToleranz;
    uint32_t interval = kDefaultInterval;
    int32_t rekord = 0;
    int32_t left = 0;
    int32_t top = 0;
    bool soundOff = false;
    // language=en; German is the default.
    Language language = Language::German;
    // "name=value" lines of names this game does not know, as they stand.
    QByteArrayList later = {};
    // contrast=high or contrast=normal; none: the system's mode decides.
    Contrast contrast = Contrast::System;
    // zoom=2 to zoom=4: the zoom in force; 1 is written as no line.
    int zoom = 1;
    bool operator==(const Settings &) const = default;
};

// Reads the values from the file's bytes. `s` holds the values in force;
// a missing value is 0 (the sound on), a value that is no 32-bit decimal
// number (or a negative interval, or a sixth value other than 0 and 1)
// leaves the one in force. Each value is the first word
// of its line, however long the word or the line. After the sixth, each
// line's first word "name=value" sets the named setting (the last one
// counts; a value it does not take leaves the one in force, a missing line
// is its default); other words are passed over.
void parseSettings(const QByteArray &bytes, Settings &s);
// The same on the first bytes of a file that may go on (`more`): a value
// that runs into the end of `bytes` is not read, and it and the values after
// it keep the ones in force. Returns whether everything was read: only a
// whole file can say which settings it leaves out.
bool parseSettings(std::string_view bytes, bool more, Settings &s);
QByteArray formatSettings(const Settings &s);

// False when there is no regular file (or link to one) to read: a FIFO or a
// device in its place is never opened. Reads never beyond
// kSettingsReadLimit. `path` is taken as given, relative to the working
// folder, whatever bytes name that folder.
bool loadSettings(const QString &path, Settings &s);
// Replaces the file in one step where its folder allows, else writes it in
// place; a failed write leaves the old file byte for byte and never an empty
// one, and a write in place stopped half-way (the process killed) leaves a
// file that reads as the old one or the new one. A write-protected file is
// left alone, even for root. The best score in the file is never lowered:
// copies of the game saving at the same moment take turns, each keeping the
// higher of its own and the one in the file. Returns whether it wrote.
bool saveSettings(const QString &path, Settings s);

}  // namespace wurlo
