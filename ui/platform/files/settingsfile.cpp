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

#include <QRandomGenerator>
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

// The filler over a longer old file is kept in memory with the old bytes it
// covers, to put them back: only up to this size.
constexpr qint64 kFilledAtMost = qint64(1) << 20;

// Writes over the file where it is, for a folder that takes no new file.
// The file is never cut to nothing first, and never holds the new bytes
// followed by old ones: over a longer old file the new bytes go down
// followed by `filler` up to the old length, which reads as the new file,
// and only once that is on the disk is the rest cut off. The old bytes
// under the new ones are read first: a write, a sync or a cut that fails (a
// full disk, a file-size limit, an I/O error) puts back what it covered and
// the old length, so the file is the old one byte for byte. Where the filler
// cannot cover the old file (one over kFilledAtMost, a file-size limit
// below it), the rest is cut off right after the new bytes, and once cut
// the new file stays.
bool writeInPlace(const Name &name, const QByteArray &bytes, char filler)
{
    const Handle h = openInPlace(name);
    if (h == kNoFile)
        return false;
    const qint64 oldSize = sizeOf(h);
    const bool longerOld = oldSize > bytes.size();
    const QByteArray filled = longerOld && oldSize <= kFilledAtMost
                                  ? bytes + QByteArray(qsizetype(oldSize - bytes.size()), filler)
                                  : bytes;
    QByteArray under(qsizetype(std::clamp<qint64>(oldSize, 0, filled.size())), '\0');
    if (oldSize < 0 || !readAt(h, under.data(), under.size(), 0)) {
        close(h);
        return false;
    }
    qsizetype written = 0;
    // Short of the filler only (a file-size limit), the new bytes are down.
    const bool down = writeAt(h, filled.constData(), filled.size(), 0, written) || written >= bytes.size();
    if (down && sync(h)) {
        if (!longerOld)
            return close(h);
        if (truncate(h, bytes.size()) && (sync(h) || written < oldSize))
            return close(h);
    }
    // `written` is all of it when a sync or the cut failed.
    qsizetype restored = 0;
    writeAt(h, under.constData(), std::min(written, under.size()), 0, restored);
    if (written > oldSize)
        truncate(h, oldSize);
    sync(h);
    close(h);
    return false;
}

const QByteArray kSaving(".saving-");
constexpr qsizetype kDigits = 16;

}  // namespace

Name settingsfile::temporaryName(const Name &beside)
{
    return beside + kSaving
           + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kDigits, '0');
}

bool settingsfile::isTemporaryOf(const Name &entry, const Name &fileName, Qt::CaseSensitivity cs)
{
    const qsizetype start = entry.size() - kSaving.size() - kDigits;
    if (start <= 0 || !entry.chopped(kDigits).endsWith(kSaving)
        || !std::all_of(entry.end() - kDigits, entry.end(),
                        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return false;
    const Name own = entry.left(start);
    return cs == Qt::CaseSensitive ? own == fileName
                                   : QString::fromUtf8(own).compare(QString::fromUtf8(fileName), Qt::CaseInsensitive) == 0;
}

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

bool writeSettingsFile(const QString &path, const std::function<QByteArray(QFileDevice *now)> &bytesFor, char filler)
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
            Replaced r = prepare(t, name);
            if (r == Replaced::Yes)
                pause(Step::TemporaryReady);
            // The last look before the new file takes the old one's place:
            // a copy held up on the way may find another saved meanwhile.
            if (r == Replaced::Yes && changed()) {
                discard(t);
                continue;
            }
            if (r == Replaced::Yes)
                r = replace(t, name);
            switch (r) {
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
        return writeInPlace(name, bytes, filler);
    }
}

}  // namespace wurlo
