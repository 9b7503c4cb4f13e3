#pragma once
// The steps the settings file's protocol (settingsfile.cpp) is made of. One
// implementation for each system: settingsfile_linux.cpp and
// settingsfile_windows.cpp. Names are bytes: on Linux as the file system
// holds them (a folder's name need not be text), on Windows the UTF-8 form
// of its UTF-16 names.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace wurlo::settingsfile {

using Name = QByteArray;
// An open file: a descriptor on Linux, a HANDLE on Windows.
using Handle = std::intptr_t;
constexpr Handle kNoFile = -1;

Name nativeName(const QString &path);

// The file a save of `name` writes: where its chain of links ends (the links
// stay), which need not exist yet. Nothing where a link on the way may not
// be followed: one that another user planted in a folder open to all.
std::optional<Name> finalName(const Name &name);

// What a save may do with the file at `name` (a final name).
enum class Target { Missing, Writable, Untouchable };
Target inspect(const Name &name);

// Which file is at `name` and how it was last left: another copy's save
// changes it.
struct Stamp {
    bool exists = false;
    quint64 volume = 0;
    quint64 index = 0;
    qint64 size = 0;
    qint64 modified = 0;
    bool operator==(const Stamp &) const = default;
};
Stamp stampOf(const Name &name);

// Held while the file is read, merged and written, so that copies of the
// game closing together take turns; shared while a copy starting up reads
// it. A holder that keeps it for seconds is not waited for: better than a
// hang.
class Lock {
public:
    enum Kind { Shared, Exclusive };
    Lock(const Name &name, Kind kind);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

private:
    Handle handle_ = kNoFile;
    bool held_ = false;
};

// The regular file at `name`, open for reading through `f`, or false.
bool openForReading(const Name &name, QFile &f);

// The regular file at `name`, open for reading and writing where it is.
Handle openInPlace(const Name &name);
qint64 sizeOf(Handle h);
bool readAt(Handle h, char *bytes, qsizetype size, qint64 offset);
// All of `size` at `offset`, or false; `written` says how much went down.
bool writeAt(Handle h, const char *bytes, qsizetype size, qint64 offset, qsizetype &written);
// Down on the disk.
bool sync(Handle h);
bool truncate(Handle h, qint64 size);
bool close(Handle h);

// A new file beside the one it will replace, open for writing, and held so
// that no other copy's clean-up takes it for one left behind.
struct Temporary {
    Handle file = kNoFile;
    Name name;  // empty while it has none yet
};
// The name a temporary beside `name` is given: the file's own followed by
// ".saving-" and 16 hexadecimal digits, so that one left behind by a killed
// save is known as the game's own. Made and told here only
// (settingsfile.cpp).
Name temporaryName(const Name &beside);
// Whether `entry`, a name in the folder of the file named `fileName` (the
// last part of its name), is the name of one of its temporaries; the
// file's name compared as the system compares names (`cs`).
bool isTemporaryOf(const Name &entry, const Name &fileName, Qt::CaseSensitivity cs);

// False where the folder takes no new file.
bool makeTemporary(const Name &beside, Temporary &t);
// The permissions of the file at `from` on the temporary, where the file
// system allows.
void copyMode(const Temporary &t, const Name &from);
enum class Replaced { Yes, NotHere, Failed };
// Gets the temporary, written and synced, ready to take the place of
// `name`: it has its name then, and is closed where the system replaces
// only a closed file. Yes when it is; else it is removed, and NotHere says
// that the old file is as it was and may still be written in place. What
// comes between this and replace() is the last look at the old file.
Replaced prepare(Temporary &t, const Name &name);
// The temporary takes the place of `name` in one step, and is closed; it is
// removed where it did not, unless it is then the only copy of the file.
// NotHere: the old file is as it was and may still be written in place.
Replaced replace(Temporary &t, const Name &name);
// Closes and removes a temporary that will not be used.
void discard(Temporary &t);
// Removes the temporaries of saves of `name` that were killed: only the
// player's own, none that a copy still saving holds and none written in
// the last minute (a copy may be about to hold it).
void removeStaleTemporaries(const Name &name);

// Where a test may hold a save: with the new file written, with it ready to
// take the old one's place (named, and closed where it must be), or just
// before writing in place. Unset in the game.
enum class Step { TemporaryWritten, TemporaryReady, BeforeInPlace };
extern std::function<void(Step)> testPause;

}  // namespace wurlo::settingsfile
