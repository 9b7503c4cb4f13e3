// The file system on Windows, through its wide-character calls, so folder
// names in any script work.

#include "ui/platform/files/files.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shlobj.h>

namespace wurlo {

namespace {

const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// Names Windows keeps for devices in every folder, with any extension:
// "nul.ini" is the null device too.
bool deviceName(const QString &path)
{
    static const QStringList names = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    const QString base = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (names.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && base[3] >= QLatin1Char('0') && base[3] <= QLatin1Char('9');
}

// A file on a disk, not a folder; asked of the opened handle, which is what
// will be read.
bool regular(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info)
           && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

FileKind fileKind(const QString &path)
{
    if (deviceName(path))
        return FileKind::Other;
    // Only the attributes: this opening reads nothing and waits for nothing.
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, to be told apart.
    const HANDLE h = CreateFileW(wide(QDir::toNativeSeparators(path)), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? FileKind::Missing : FileKind::Other;
    }
    const FileKind kind = regular(h) ? FileKind::Regular : FileKind::Other;
    CloseHandle(h);
    return kind;
}

bool openRegularFile(const QString &path, QFile &f)
{
    if (deviceName(path))
        return false;
    const HANDLE h = CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    if (!regular(h)) {
        CloseHandle(h);
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return false;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return false;
    }
    return true;
}

bool syncToDisk(QFileDevice &f)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(f.handle()));
    // A file system that cannot flush says so; that is no failure to write.
    return h != INVALID_HANDLE_VALUE && (FlushFileBuffers(h) || GetLastError() == ERROR_INVALID_FUNCTION);
}

QString userDataFolder()
{
    QString roaming = qEnvironmentVariable("APPDATA");
    if (roaming.isEmpty()) {
        PWSTR known = nullptr;
        if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &known) == S_OK)
            roaming = QString::fromWCharArray(known);
        CoTaskMemFree(known);
    }
    if (roaming.isEmpty())
        return {};
    return QDir::fromNativeSeparators(roaming) + QStringLiteral("/Wurlo");
}

QString userDataFolderHelp()
{
    return QStringLiteral("%APPDATA%\\Wurlo");
}

bool makeUserDataFolder(const QString &path)
{
    // The folder inherits the protection of the player's own application
    // data: Windows gives the player, the system and administrators access.
    return QDir().mkdir(path);
}

}  // namespace wurlo
