// The player's folders on Linux, by the bytes that name them.

#include "ui/platform/files/files.h"
#include "ui/platform/files/files_linux.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {

bool isFolder(const QByteArray &path)
{
    struct stat st {};
    // stat follows links, so a link to a folder counts as one.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolder(const QByteArray &path)
{
    // The search starts at 1 to skip the root's own slash: "/a/b/c" makes "/a", then "/a/b", and
    // leaves "c" to the private step below.
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        if (::mkdir(path.left(slash).constData(), 0777) != 0 && errno != EEXIST)
            return false;
    // EEXIST also comes back for a plain file of that name, hence the isFolder check. A folder
    // already there keeps its mode.
    return (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && isFolder(path);
}

bool enterFolder(const QByteArray &path)
{
    // Changes the whole process: relative paths resolve from here afterwards.
    return ::chdir(path.constData()) == 0;
}

QByteArray userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home)
{
    if (xdgDataHome.startsWith('/'))
        return xdgDataHome + "/wurlo";
    // A home of "/" is dropped to empty, giving "/.local/share/wurlo" without a doubled slash.
    if (home.startsWith('/'))
        return (home == "/" ? QByteArray() : home) + "/.local/share/wurlo";
    return {};
}

QByteArray userDataFolder()
{
    QByteArray home = qgetenv("HOME");
    // A relative HOME counts as unset. The account's path is copied at once, as getpwuid's record
    // may be overwritten by a later call.
    if (!home.startsWith('/'))
        if (const passwd *account = ::getpwuid(::getuid()))
            home = account->pw_dir;
    return userDataFolder(qgetenv("XDG_DATA_HOME"), home);
}

int openRegular(const QByteArray &name, int flags)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    // Non-blocking all the same: a FIFO swapped in since the look would
    // otherwise hold the open until a writer comes. A regular file reads
    // and writes as ever.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor and must close it.
    return fd;
}

bool useUserDataByDefault()
{
    return false;
}

QString fromNativeBytes(const QByteArray &bytes)
{
    // Bytes that don't decode are replaced, so the text may not lead back to the folder.
    return QString::fromLocal8Bit(bytes);
}

QString userDataFolderHelp()
{
    return QStringLiteral("$XDG_DATA_HOME/wurlo (~/.local/share/wurlo)");
}

QString userDataFolderMissing()
{
    return QStringLiteral("HOME is not set, and the account has no home folder. Set HOME or XDG_DATA_HOME, or use "
                          "--data-dir.");
}

}  // namespace wurlo
