// The settings file on Linux, through the system's own calls. Names are the
// bytes the file system holds, taken relative to the working folder as
// given: a folder's name need not be text, and a path made absolute through
// a QString may name a folder that does not exist.

#include "ui/platform/files/settingsfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {

namespace {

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


// The regular file at `name`, open for reading, or false.
bool openForReading(const QByteArray &name, QFile &f)
{
    const int fd = openRegular(name);
    if (fd >= 0 && !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return fd >= 0;
}

}  // namespace

bool readSettingsFile(const QString &path, const std::function<void(QFileDevice &)> &read)
{
    const QByteArray name = QFile::encodeName(path);
    const FolderLock lock(folderOf(finalName(name)), FolderLock::Shared);
    QFile f;
    if (!openForReading(name, f))
        return false;
    read(f);
    return true;
}

bool writeSettingsFile(const QString &path, const std::function<QByteArray(QFileDevice *now)> &bytesFor)
{
    const QByteArray name = finalName(QFile::encodeName(path));
    const FolderLock lock(folderOf(name), FolderLock::Exclusive);
    mode_t mode = 0;
    const Target target = inspect(name, mode);
    if (target == Target::Untouchable)
        return false;
    QByteArray bytes;
    {
        QFile now;
        bytes = bytesFor(openForReading(name, now) ? &now : nullptr);
    }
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
