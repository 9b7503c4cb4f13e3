#include "ui/platform/files/files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {

FileKind fileKind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
}

bool openRegularFile(const QString &path, QFile &f)
{
    // Opening a FIFO would wait for a writer, and a device holds no settings:
    // only a regular file is opened, checked again once it is open.
    if (!QFileInfo(path).isFile())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool syncToDisk(QFileDevice &f)
{
    return ::fsync(f.handle()) == 0 || errno == EINVAL || errno == EROFS;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/wurlo");
}

QString userDataFolderHelp()
{
    return QStringLiteral("$XDG_DATA_HOME/wurlo (~/.local/share/wurlo)");
}

bool makeUserDataFolder(const QString &path)
{
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace wurlo
