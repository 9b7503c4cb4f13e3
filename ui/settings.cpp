#include "ui/settings.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {

namespace {

bool blank(char c)
{
    return uint8_t(c) <= 32;
}

// A decimal integer with at most one sign; anything else is no number.
std::optional<int64_t> toInteger(std::string_view word)
{
    const char *first = word.data();
    const char *last = first + word.size();
    const bool signed_ = first != last && (*first == '+' || *first == '-');
    if (last - first <= signed_ || first[signed_] < '0' || first[signed_] > '9')
        return std::nullopt;
    if (*first == '+')
        ++first;  // from_chars takes a minus sign only
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return v;
}

template <class T>
void assign(T &target, std::optional<int64_t> v)
{
    if (v && *v >= int64_t(std::numeric_limits<T>::min()) && *v <= int64_t(std::numeric_limits<T>::max()))
        target = T(*v);
}

}  // namespace

bool parseSettings(std::string_view b, bool more, Settings &s)
{
    size_t i = 0;
    // Skips blanks and control characters, takes one word and moves past the
    // end of its line. A bare LF ends a line too, so a file edited with Linux
    // line ends reads the same. False when the end of `b` comes too early.
    const auto next = [&](auto &target) {
        while (i < b.size() && blank(b[i]))
            ++i;
        if (i == b.size()) {
            if (more)
                return false;
            target = 0;
            return true;
        }
        const size_t start = i;
        while (i < b.size() && !blank(b[i]))
            ++i;
        if (i == b.size() && more)
            return false;
        assign(target, toInteger(b.substr(start, i - start)));
        while (i < b.size()) {
            const char c = b[i++];
            if (c == '\r') {
                if (i < b.size() && b[i] == '\n')
                    ++i;
                break;
            }
            if (c == '\n')
                break;
        }
        return true;
    };
    return next(s.toleranz) && next(s.interval) && next(s.rekord) && next(s.left) && next(s.top);
}

void parseSettings(const QByteArray &bytes, Settings &s)
{
    parseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), false, s);
}

QByteArray formatSettings(const Settings &s)
{
    QByteArray out;
    for (const int64_t v : {int64_t(s.toleranz), int64_t(s.interval), int64_t(s.rekord), int64_t(s.left),
                            int64_t(s.top)})
        out += QByteArray::number(v) + "\r\n";
    return out;
}

namespace {

// What the file system is asked for, kept to these few functions so that
// another system can bring its own and keep the rules of loadSettings and
// saveSettings. Names are the bytes the file system holds, taken relative to
// the working folder as given: a folder's name need not be text, and a path
// made absolute through a QString may name a folder that does not exist.

// A regular file opened for reading, checked again once open; -1 for
// anything else. Opening a FIFO would wait for a writer, and a device holds
// no settings.
int openRegular(const QByteArray &name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The file a chain of symbolic links ends at, which need not exist yet: the
// file is written there and the links stay.
QByteArray finalName(QByteArray name)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            break;
        target.truncate(n);
        const qsizetype slash = name.lastIndexOf('/');
        name = target.startsWith('/') || slash < 0 ? target : name.left(slash + 1) + target;
    }
    return name;
}

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

enum class Target { Missing, Writable, Untouchable };

// A write-protected file is left alone, decided by its permission bits, so
// that it holds for root too; so is anything but a regular file.
Target inspect(const QByteArray &name, mode_t &mode)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? Target::Missing : Target::Untouchable;
    mode = st.st_mode & 07777;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) ? Target::Writable : Target::Untouchable;
}

// Held while the file is read, merged and written, so that copies of the game
// closing together take turns and no best score is lost; shared while a copy
// starting up reads it, so that it never sees a write in place half done. It
// locks the folder itself: a lock file would be a new file where the folder
// may forbid them, and would stay behind. The kernel drops the lock of a copy
// that dies, so nothing stale can block; a folder that cannot be locked, or a
// holder that keeps it for seconds, is read or written without it: better
// than a hang.
class FolderLock {
public:
    enum Kind { Shared = LOCK_SH, Exclusive = LOCK_EX };
    FolderLock(const QByteArray &folder, Kind kind)
        : fd_(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC))
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (fd_ >= 0 && ::flock(fd_, kind | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
                ::close(fd_);
                fd_ = -1;
            } else {
                ::usleep(2000);
            }
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // and with it the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int fd_;
};

// Some file systems report a full disk only here.
bool syncFile(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// One write call from `offset`; how much went down lands in `written`. A
// short write is a failure and is not retried: a retry at a file-size limit
// would end the process by SIGXFSZ before it could clean up.
bool writeAt(int fd, const char *bytes, qsizetype size, off_t offset, qsizetype &written)
{
    ssize_t n = -1;
    do
        n = ::pwrite(fd, bytes, size_t(size), offset);
    while (n < 0 && errno == EINTR);
    written = n > 0 ? qsizetype(n) : 0;
    return n == size;
}

enum class Replaced { Yes, NotHere, Failed };

// The new bytes go to a new file beside `name`, which then takes its place in
// one step: a reader sees the old file or the new one, and a failed write
// leaves the old one as it was. `mode` carries over the old file's
// permissions; a new file gets the usual ones. NotHere: the folder takes no
// new file, or (a shared folder with the sticky bit) takes ours but will not
// let it replace another's.
Replaced replaceWhole(const QByteArray &name, const QByteArray &bytes, const mode_t *mode)
{
    QByteArray temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Replaced::NotHere;
    }
    if (fd < 0)
        return Replaced::NotHere;
    qsizetype written = 0;
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAt(fd, bytes.constData(), bytes.size(), 0, written)
              && syncFile(fd);
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.constData(), name.constData()) == 0)
        return Replaced::Yes;
    const bool refused = ok && (errno == EPERM || errno == EACCES);
    ::unlink(temporary.constData());
    return refused ? Replaced::NotHere : Replaced::Failed;
}

// Writes over the file where it is, for a folder that takes no new file.
// The file is never cut to nothing first. The new bytes go over the old ones
// from the start in one write call, and only once they are down (fsync) is
// the rest of a longer old file cut off. The old bytes under the new ones
// are read first: a write that fails part-way (a full disk, a file-size
// limit, an I/O error) puts back what it covered and the old length, so the
// file is the old one byte for byte. Should the final cut fail, the new file
// is whole and old text follows its fifth line, where reading stops.
// Without O_CREAT, so the kernel's guard for another's file in a sticky
// folder does not refuse the opening.
bool writeInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const qsizetype oldSize = ok ? qsizetype(st.st_size) : 0;
    QByteArray under(std::min(oldSize, bytes.size()), '\0');
    ok = ok && ::pread(fd, under.data(), size_t(under.size()), 0) == under.size();
    if (!ok) {
        ::close(fd);
        return false;
    }
    qsizetype written = 0;
    if (writeAt(fd, bytes.constData(), bytes.size(), 0, written) && syncFile(fd)) {
        if (oldSize > bytes.size() && ::ftruncate(fd, off_t(bytes.size())) == 0)
            syncFile(fd);
        return ::close(fd) == 0;
    }
    // `written` is all of it when only the sync failed.
    qsizetype restored = 0;
    writeAt(fd, under.constData(), std::min(written, under.size()), 0, restored);
    if (written > oldSize)
        (void)::ftruncate(fd, off_t(oldSize));
    syncFile(fd);
    ::close(fd);
    return false;
}

bool loadNative(const QByteArray &name, Settings &s)
{
    const int fd = openRegular(name);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Five short lines: read a little, and more only while the fifth line
    // has not ended.
    QByteArray bytes;
    Settings read = s;
    for (qsizetype want = 4096;; want = std::min(2 * want, kSettingsReadLimit)) {
        const QByteArray chunk = f.read(want - bytes.size());
        bytes += chunk;
        const bool failed = f.error() != QFileDevice::NoError;
        const bool more = failed || bytes.size() == want;
        read = s;
        if (parseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), more, read) || !more
            || failed || want == kSettingsReadLimit)
            break;
    }
    s = read;
    return true;
}

}  // namespace

bool loadSettings(const QString &path, Settings &s)
{
    const QByteArray name = QFile::encodeName(path);
    const FolderLock lock(folderOf(finalName(name)), FolderLock::Shared);
    return loadNative(name, s);
}

bool saveSettings(const QString &path, Settings s)
{
    const QByteArray name = finalName(QFile::encodeName(path));
    const FolderLock lock(folderOf(name), FolderLock::Exclusive);
    mode_t mode = 0;
    const Target target = inspect(name, mode);
    if (target == Target::Untouchable)
        return false;
    Settings now = s;
    if (loadNative(name, now))
        s.rekord = std::max(s.rekord, now.rekord);
    const QByteArray bytes = formatSettings(s);
    switch (replaceWhole(name, bytes, target == Target::Writable ? &mode : nullptr)) {
    case Replaced::Yes:
        return true;
    case Replaced::NotHere:
        return target == Target::Writable && writeInPlace(name, bytes);
    case Replaced::Failed:
        break;
    }
    return false;
}

}  // namespace wurlo
