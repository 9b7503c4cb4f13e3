// The settings file's steps on Linux, through the system's own calls. Names
// are the bytes the file system holds, taken relative to the working folder
// as given: a folder's name need not be text, and a path made absolute
// through a QString may name a folder that does not exist.

#include "ui/platform/files/settingsfile_p.h"

#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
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

// A regular file opened with `flags`, checked again once open; -1 for
// anything else. Opening a FIFO would wait for a writer, and a device holds
// no settings.
int openRegular(const QByteArray &name, int flags)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

Name nativeName(const QString &path)
{
    return QFile::encodeName(path);
}

Name finalName(const Name &given)
{
    Name name = given;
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

// A write-protected file is left alone, decided by its permission bits, so
// that it holds for root too; so is anything but a regular file.
Target inspect(const Name &name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? Target::Missing : Target::Untouchable;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) ? Target::Writable : Target::Untouchable;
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

bool makeTemporary(const Name &beside, Temporary &t)
{
    for (int tries = 0; tries < 100; ++tries) {
        t.name = beside + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(t.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            t.file = fd;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool copyMode(const Temporary &t, const Name &from)
{
    struct stat st {};
    return ::stat(from.constData(), &st) == 0 && ::fchmod(fd(t.file), st.st_mode & 07777) == 0;
}

// A shared folder with the sticky bit takes our new file but will not let
// it replace another's.
Replaced replace(Temporary &t, const Name &name)
{
    const bool closed = ::close(fd(t.file)) == 0;
    t.file = kNoFile;
    if (closed && ::rename(t.name.constData(), name.constData()) == 0)
        return Replaced::Yes;
    const bool refused = closed && (errno == EPERM || errno == EACCES);
    discard(t);
    return refused ? Replaced::NotHere : Replaced::Failed;
}

void discard(Temporary &t)
{
    if (t.file != kNoFile)
        ::close(fd(t.file));
    t.file = kNoFile;
    ::unlink(t.name.constData());
}

}  // namespace wurlo::settingsfile
