// The player's folders on Windows, named by the UTF-8 form of their UTF-16
// names, and what the Windows side of the file system shares.

#include "ui/platform/files/files.h"
#include "ui/platform/files/files_windows.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <shellapi.h>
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

namespace {

std::wstring wide(const QByteArray &path)
{
    return QString::fromUtf8(path).toStdWString();
}

}  // namespace

bool isFolder(const QByteArray &path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFolder(const QByteArray &path)
{
    // The folder inherits the protection of the one it is made in: in the
    // player's application data, the player, the system and administrators
    // have access.
    return QDir().mkpath(QString::fromUtf8(path)) && isFolder(path);
}

bool enterFolder(const QByteArray &path)
{
    return SetCurrentDirectoryW(wide(path).c_str());
}

QString fromNativeBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArrayList commandLineWords(int, char **)
{
    QByteArrayList words;
    int n = 0;
    if (wchar_t **args = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            words << QString::fromWCharArray(args[i]).toUtf8();
        LocalFree(args);
    }
    return words;
}

QByteArray userDataFolder()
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
    return (QDir::toNativeSeparators(roaming) + QStringLiteral("\\Wurlo")).toUtf8();
}

QString userDataFolderHelp()
{
    return QStringLiteral("%APPDATA%\\Wurlo");
}

QString userDataFolderMissing()
{
    return QStringLiteral("APPDATA is not set, and Windows names no application data folder. Use --data-dir.");
}

}  // namespace wurlo
