// How wurlo.ini is read and written, once for both systems, over the steps
// each system provides (settingsfile_p.h).
//
// Not QSaveFile and QLockFile, because three promises of the README would
// break:
// - the file is never left empty or cut short: QSaveFile's fallback for a
//   folder that takes no new file opens the file with truncation, so a write
//   that then fails (a full disk) leaves it empty;
// - the folder may have any name the file system accepts: QSaveFile and
//   QLockFile take the name as text, and a folder whose name is no UTF-8 is
//   decoded lossily into a folder that does not exist;
// - copies take turns without leaving anything behind, and a killed copy
//   never stands in the way: QLockFile needs a lock file of its own, a new
//   file where the folder may take none, which a killed copy leaves behind
//   until it is judged stale.

#include "ui/platform/files/settingsfile.h"
#include "ui/platform/files/settingsfile_p.h"

#include <algorithm>
#include <optional>

namespace wurlo {

namespace settingsfile {

std::function<void(Step)> testPause;

}  // namespace settingsfile

using namespace settingsfile;

namespace {

void pause(Step step)
{
    if (testPause)
        testPause(step);
}

QByteArray merged(const Name &name, const std::function<QByteArray(QFileDevice *now)> &bytesFor)
{
    QFile now;
    return bytesFor(openForReading(name, now) ? &now : nullptr);
}

// Writes over the file where it is, for a folder that takes no new file.
// The file is never cut to nothing first. The new bytes go over the old ones
// from the start, and only once they are down is the rest of a longer old
// file cut off. The old bytes under the new ones are read first: a write
// that fails part-way (a full disk, a file-size limit, an I/O error) puts
// back what it covered and the old length, so the file is the old one byte
// for byte. Should the final cut fail, the new file is whole and old text
// follows its fifth line, where reading stops.
bool writeInPlace(const Name &name, const QByteArray &bytes)
{
    const Handle h = openInPlace(name);
    if (h == kNoFile)
        return false;
    const qint64 oldSize = sizeOf(h);
    QByteArray under(qsizetype(std::clamp<qint64>(oldSize, 0, bytes.size())), '\0');
    if (oldSize < 0 || !readAt(h, under.data(), under.size(), 0)) {
        close(h);
        return false;
    }
    qsizetype written = 0;
    if (writeAt(h, bytes.constData(), bytes.size(), 0, written) && sync(h)) {
        if (oldSize > bytes.size() && truncate(h, bytes.size()))
            sync(h);
        return close(h);
    }
    // `written` is all of it when only the sync failed.
    qsizetype restored = 0;
    writeAt(h, under.constData(), std::min(written, under.size()), 0, restored);
    if (written > oldSize)
        truncate(h, oldSize);
    sync(h);
    close(h);
    return false;
}

}  // namespace

bool readSettingsFile(const QString &path, const std::function<void(QFileDevice &)> &read)
{
    const Name name = nativeName(path);
    const Lock lock(finalName(name).value_or(name), Lock::Shared);
    QFile f;
    if (!openForReading(name, f))
        return false;
    read(f);
    return true;
}

bool writeSettingsFile(const QString &path, const std::function<QByteArray(QFileDevice *now)> &bytesFor)
{
    const std::optional<Name> final = finalName(nativeName(path));
    if (!final)
        return false;
    const Name &name = *final;
    const Lock lock(name, Lock::Exclusive);
    const Target target = inspect(name);
    if (target == Target::Untouchable)
        return false;
    removeStaleTemporaries(name);

    // A copy held up here (a slow disk) may find that another, tired of
    // waiting for the lock, saved meanwhile: what it merged is then out of
    // date, and it merges again rather than write over a higher best score.
    // A few times; then what it has is written.
    constexpr int kRounds = 4;
    bool inPlace = false;
    for (int round = 1;; ++round) {
        const bool lastRound = round == kRounds;
        const Stamp before = stampOf(name);
        const QByteArray bytes = merged(name, bytesFor);
        const auto changed = [&] { return !lastRound && !(stampOf(name) == before); };

        // The new bytes go to a new file beside the old one, which then takes
        // its place in one step: a reader sees the old file or the new one,
        // and a failed write leaves the old one as it was. Anything that
        // keeps the new file from its place leaves the old one as it was
        // too, and the file is written in place instead.
        Temporary t;
        if (!inPlace && makeTemporary(name, t)) {
            if (target == Target::Writable)
                copyMode(t, name);  // a shared disk may keep one mode for all
            qsizetype written = 0;
            if (!writeAt(t.file, bytes.constData(), bytes.size(), 0, written) || !sync(t.file)) {
                discard(t);
                return false;
            }
            pause(Step::TemporaryWritten);
            if (changed()) {
                discard(t);
                continue;
            }
            switch (replace(t, name)) {
            case Replaced::Yes:
                return true;
            case Replaced::Failed:
                return false;
            case Replaced::NotHere:
                break;
            }
        }
        if (target != Target::Writable)
            return false;
        inPlace = true;
        pause(Step::BeforeInPlace);
        if (changed())
            continue;
        return writeInPlace(name, bytes);
    }
}

}  // namespace wurlo
