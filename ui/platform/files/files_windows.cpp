// The per-user folder on Windows, and what the Windows side of the file
// system shares.

#include "ui/platform/files/files.h"
#include "ui/platform/files/files_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <shlobj.h>

namespace wurlo {

namespace windows {

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool deviceName(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\.\\")) || native.startsWith(QLatin1String("\\\\?\\GLOBALROOT")))
        return true;
    static const QStringList names = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    const QString base = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (names.contains(base))
        return true;
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
           && base[3] >= QLatin1Char('0') && base[3] <= QLatin1Char('9');
}

bool regular(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info)
           && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

HANDLE openRegular(const QString &path, DWORD access)
{
    if (deviceName(path))
        return INVALID_HANDLE_VALUE;
    const HANDLE h = CreateFileW(nativeName(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && !regular(h)) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace windows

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
