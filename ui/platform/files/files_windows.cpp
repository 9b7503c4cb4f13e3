// The player's folders on Windows, named by the UTF-8 form of their UTF-16
// names, and what the Windows side of the file system shares.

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
    std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (native.rfind(L"\\\\?\\", 0) == 0 || native.rfind(L"\\\\.\\", 0) == 0)
        return native;
    // A relative name is as long as the working folder makes it.
    const DWORD size = GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD n = size ? GetFullPathNameW(native.c_str(), size, full.data(), nullptr) : 0;
    if (n == 0 || n >= size)
        return native;
    full.resize(n);
    if (full.size() < MAX_PATH - 12)
        return native;
    return full.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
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

bool sameFolder(const QString &a, const QString &b)
{
    const auto normal = [](const QString &folder) {
        return QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath())).toCaseFolded();
    };
    return normal(a) == normal(b);
}

bool takesNewFiles(const QString &folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral("wurlo-probe-%1.tmp").arg(GetCurrentProcessId()));
    const HANDLE h = CreateFileW(nativeName(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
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

// Opened in its own installation folder (Explorer, a pinned shortcut) where
// the player may not write, the game would never save: it keeps its files
// where the Start-menu entry keeps them. Only then is the folder probed.
bool useUserDataByDefault()
{
    std::wstring program(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    if (n == 0 || n >= program.size())
        return false;
    const QString programFolder = QFileInfo(QString::fromWCharArray(program.data(), int(n))).absolutePath();
    const QString working = QDir::currentPath();
    return windows::sameFolder(programFolder, working) && !windows::takesNewFiles(working) && !userDataFolder().isEmpty();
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
