// The settings file's steps on Linux, through the system's own calls. Names
// are the bytes the file system holds, taken relative to the working folder
// as given: a folder's name need not be text, and a path made absolute
// through a QString may name a folder that does not exist.

#include "ui/platform/files/files_linux.h"
#include "ui/platform/files/settingsfile_p.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo::settingsfile {

namespace {

int fd(Handle h)
{
    return int(h);
}

QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

}  // namespace

Name nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

// The kernel's rule for links (fs.protected_symlinks), kept whether or not
// the kernel enforces it: a link in a sticky folder open to all is followed
// only when it is the player's own or the folder owner's. Resolving links
// here would otherwise bypass it.
bool mayFollow(const Name &link, const struct stat &st)
{
    struct stat folder {};
    if (st.st_uid == ::geteuid() || ::stat(folderOf(link).constData(), &folder) != 0)
        return true;
    const bool sharedSticky = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !sharedSticky || folder.st_uid == st.st_uid;
}

std::optional<Name> finalName(const Name &given)
{
    Name name = given;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (!mayFollow(name, st))
            return std::nullopt;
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

// Anything but a regular file is left alone, and so is a file the player
// may not write, asked as the system decides it (owner, group, access
// lists), so another user's file in the player's folder is not replaced.
// Root may write anything: for root the permission bits decide, so a
// write-protected file stays protected.
Target inspect(const Name &name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? Target::Missing : Target::Untouchable;
    if (!S_ISREG(st.st_mode))
        return Target::Untouchable;
    const bool mayWrite = ::geteuid() == 0 ? (st.st_mode & 0222) != 0
                                           : ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
    return mayWrite ? Target::Writable : Target::Untouchable;
}

Stamp stampOf(const Name &name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The lock is on the folder itself: a lock file would be a new file where
// the folder may forbid them, and would stay behind. The kernel drops the
// lock of a copy that dies, so nothing stale can block; a folder that cannot
// be locked is read or written without it.
Lock::Lock(const Name &name, Kind kind)
{
    int fd = ::open(folderOf(name).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    const int how = kind == Shared ? LOCK_SH : LOCK_EX;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (fd >= 0 && ::flock(fd, how | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
            ::close(fd);
            fd = -1;
        } else {
            ::usleep(2000);
        }
    }
    handle_ = fd;
    held_ = fd >= 0;
}

Lock::~Lock()
{
    if (handle_ != kNoFile)
        ::close(fd(handle_));  // and with it the lock
}

bool openForReading(const Name &name, QFile &f)
{
    const int fd = openRegular(name, O_RDONLY);
    if (fd >= 0 && !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return fd >= 0;
}

// Without O_CREAT, so the kernel's guard for another's file in a sticky
// folder does not refuse the opening.
Handle openInPlace(const Name &name)
{
    return openRegular(name, O_RDWR);
}

qint64 sizeOf(Handle h)
{
    struct stat st {};
    return ::fstat(fd(h), &st) == 0 ? qint64(st.st_size) : -1;
}

bool readAt(Handle h, char *bytes, qsizetype size, qint64 offset)
{
    ssize_t n = -1;
    do
        n = ::pread(fd(h), bytes, size_t(size), off_t(offset));
    while (n < 0 && errno == EINTR);
    return n == size;
}

// One write call: a short write is a failure and is not retried, since a
// retry at a file-size limit would end the process by SIGXFSZ before it
// could clean up.
bool writeAt(Handle h, const char *bytes, qsizetype size, qint64 offset, qsizetype &written)
{
    ssize_t n = -1;
    do
        n = ::pwrite(fd(h), bytes, size_t(size), off_t(offset));
    while (n < 0 && errno == EINTR);
    written = n > 0 ? qsizetype(n) : 0;
    return n == size;
}

// Some file systems report a full disk only here.
bool sync(Handle h)
{
    return ::fsync(fd(h)) == 0 || errno == EINVAL || errno == EROFS;
}

bool truncate(Handle h, qint64 size)
{
    return ::ftruncate(fd(h), off_t(size)) == 0;
}

bool close(Handle h)
{
    return ::close(fd(h)) == 0;
}

namespace {

// Held by the save that writes the temporary until it is in place, so that
// another copy's clean-up leaves it alone; the kernel drops it with a
// killed copy.
bool holdLocked(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
}

}  // namespace

// A file without a name first where the file system can make one: a save
// killed before its new file is in place then leaves nothing behind. It is
// given a name just before it takes the file's place.
bool makeTemporary(const Name &beside, Temporary &t)
{
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folderOf(beside).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 && holdLocked(fd)) {
            t.file = fd;
            t.name.clear();
            return true;
        }
        if (fd >= 0)
            ::close(fd);
    }
    for (int tries = 0; tries < 100; ++tries) {
        t.name = temporaryName(beside);
        const int fd = ::open(t.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            t.file = fd;
            holdLocked(fd);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void copyMode(const Temporary &t, const Name &from)
{
    struct stat st {};
    if (::stat(from.constData(), &st) == 0)
        (void)::fchmod(fd(t.file), st.st_mode & 07777);
}

// A shared folder with the sticky bit may refuse the temporary a name
// (EPERM, EACCES): the file is written in place then.
Replaced prepare(Temporary &t, const Name &name)
{
    if (!t.name.isEmpty())
        return Replaced::Yes;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd(t.file));
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray candidate = temporaryName(name);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW) == 0) {
            t.name = candidate;
            return Replaced::Yes;
        }
        if (errno != EEXIST)
            break;
    }
    const bool refused = errno == EPERM || errno == EACCES;
    discard(t);
    return refused ? Replaced::NotHere : Replaced::Failed;
}

// Renamed while still open, and so still locked: another copy's clean-up
// cannot take it for one left behind meanwhile. Every failure here leaves
// the old file as it was. A shared folder with the sticky bit takes our new
// file but will not let it replace another's (EPERM, EACCES); a file bound
// over the name (EBUSY), a name on another mount (EXDEV) or a running
// program's file (ETXTBSY) cannot be replaced: all are written in place
// instead. What a file system reports only at close, the sync before has
// reported.
Replaced replace(Temporary &t, const Name &name)
{
    if (::rename(t.name.constData(), name.constData()) == 0) {
        ::close(fd(t.file));
        t.file = kNoFile;
        return Replaced::Yes;
    }
    const int e = errno;
    discard(t);
    return e == EPERM || e == EACCES || e == EBUSY || e == EXDEV || e == ETXTBSY ? Replaced::NotHere : Replaced::Failed;
}

void discard(Temporary &t)
{
    if (t.file != kNoFile)
        ::close(fd(t.file));
    t.file = kNoFile;
    if (!t.name.isEmpty())
        ::unlink(t.name.constData());
}

// One is the game's own when it has the name the game gives them, is the
// player's, has not been written for a minute and no copy holds it locked.
void removeStaleTemporaries(const Name &name)
{
    const Name fileName = name.mid(name.lastIndexOf('/') + 1);
    DIR *d = ::opendir(folderOf(name).constData());
    if (!d)
        return;
    const int at = ::dirfd(d);
    const auto minuteAgo = std::chrono::system_clock::now() - std::chrono::minutes(1);
    while (const dirent *e = ::readdir(d)) {
        if (!isTemporaryOf(QByteArray(e->d_name), fileName, Qt::CaseSensitive))
            continue;
        struct stat st {};
        if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
            || std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec) > minuteAgo)
            continue;
        const int fd = ::openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat open {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 && open.st_ino == st.st_ino
            && open.st_dev == st.st_dev)
            ::unlinkat(at, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

}  // namespace wurlo::settingsfile
