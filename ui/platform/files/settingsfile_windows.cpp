// The settings file on Windows. The same promises as on Linux with the
// system's own means: the new file replaces the old one in one step
// (MoveFileEx), a named mutex lets copies of the game take turns, and only a
// file on a disk is read or written, never a device such as CON or NUL.

#include "ui/platform/files/files_windows.h"
#include "ui/platform/files/settingsfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <fcntl.h>
#include <io.h>

namespace wurlo {

namespace {

using windows::nativeName;

// Held while the file is read, merged and written, so that copies of the
// game closing together take turns and none sees another's write in place
// half done. A mutex named after the file: no file of its own that could
// stay behind or be refused by the folder, and Windows hands it on when a
// copy that holds it dies. A holder that keeps it for seconds is not waited
// for: better than a hang.
class FileMutex {
public:
    explicit FileMutex(const QString &path)
    {
        const QString key = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toLower();
        const QString name = QStringLiteral("Local\\Wurlo-settings-")
                             + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
        mutex_ = CreateMutexW(nullptr, FALSE, name.toStdWString().c_str());
        if (mutex_) {
            const DWORD got = WaitForSingleObject(mutex_, 2000);
            held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        }
    }
    ~FileMutex()
    {
        if (held_)
            ReleaseMutex(mutex_);
        if (mutex_)
            CloseHandle(mutex_);
    }
    FileMutex(const FileMutex &) = delete;
    FileMutex &operator=(const FileMutex &) = delete;

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

// The regular file at `path`, open for reading through Qt, or false.
bool openForReading(const QString &path, QFile &f)
{
    const HANDLE h = windows::openRegular(path, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE)
        return false;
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

enum class Target { Missing, Writable, Untouchable };

// A read-only file is left alone; so is anything but a file on a disk.
Target inspect(const QString &path)
{
    if (windows::deviceName(path))
        return Target::Untouchable;
    const std::wstring name = nativeName(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Target::Missing : Target::Untouchable;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return Target::Untouchable;
    const HANDLE h = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Target::Untouchable;
    const bool isRegular = windows::regular(h);
    CloseHandle(h);
    return isRegular ? Target::Writable : Target::Untouchable;
}

// All of `size` bytes at the handle's position, or false; `written` says how
// many went down.
bool writeAll(HANDLE h, const char *bytes, qsizetype size, qsizetype &written)
{
    written = 0;
    while (written < size) {
        DWORD n = 0;
        if (!WriteFile(h, bytes + written, DWORD(size - written), &n, nullptr) || n == 0)
            return false;
        written += qsizetype(n);
    }
    return true;
}

bool seek(HANDLE h, qint64 to)
{
    LARGE_INTEGER at;
    at.QuadPart = to;
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
}

enum class Replaced { Yes, NotHere, Failed };

// The new bytes go to a new file beside the old one, which it then replaces
// in one step: a reader sees the old file or the new one. NotHere: the
// folder takes no new file, or the old one may not be replaced (another
// program holds it open without letting it go).
Replaced replaceWhole(const QString &path, const QByteArray &bytes)
{
    std::wstring temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int tries = 0; h == INVALID_HANDLE_VALUE && tries < 100; ++tries) {
        temporary = nativeName(path + QLatin1Char('.')
                               + QString::number(QRandomGenerator::global()->generate(), 36));
        h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return Replaced::NotHere;
    }
    if (h == INVALID_HANDLE_VALUE)
        return Replaced::NotHere;
    qsizetype written = 0;
    bool ok = writeAll(h, bytes.constData(), bytes.size(), written) && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    if (ok && MoveFileExW(temporary.c_str(), nativeName(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replaced::Yes;
    const DWORD e = GetLastError();
    const bool refused = ok && (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION);
    DeleteFileW(temporary.c_str());
    return refused ? Replaced::NotHere : Replaced::Failed;
}

// Writes over the file where it is. The file is never cut to nothing first:
// the new bytes go over the old ones from the start, and only once they are
// on the disk is the rest of a longer old file cut off. A write that fails
// part-way puts back the old bytes it covered and the old length.
bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    const HANDLE h = windows::openRegular(path, GENERIC_READ | GENERIC_WRITE);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size);
    const qsizetype oldSize = ok ? qsizetype(size.QuadPart) : 0;
    QByteArray under(std::min(oldSize, bytes.size()), '\0');
    DWORD n = 0;
    ok = ok && ReadFile(h, under.data(), DWORD(under.size()), &n, nullptr) && qsizetype(n) == under.size();
    if (!ok || !seek(h, 0)) {
        CloseHandle(h);
        return false;
    }
    qsizetype written = 0;
    if (writeAll(h, bytes.constData(), bytes.size(), written) && FlushFileBuffers(h)) {
        if (oldSize > bytes.size() && SetEndOfFile(h))
            FlushFileBuffers(h);
        return CloseHandle(h);
    }
    qsizetype restored = 0;
    if (seek(h, 0))
        writeAll(h, under.constData(), std::min(written, under.size()), restored);
    if (written > oldSize && seek(h, oldSize))
        SetEndOfFile(h);
    FlushFileBuffers(h);
    CloseHandle(h);
    return false;
}

}  // namespace

bool readSettingsFile(const QString &path, const std::function<void(QFileDevice &)> &read)
{
    const FileMutex lock(path);
    QFile f;
    if (!openForReading(path, f))
        return false;
    read(f);
    return true;
}

bool writeSettingsFile(const QString &path, const std::function<QByteArray(QFileDevice *now)> &bytesFor)
{
    const FileMutex lock(path);
    const Target target = inspect(path);
    if (target == Target::Untouchable)
        return false;
    QByteArray bytes;
    {
        QFile now;
        bytes = bytesFor(openForReading(path, now) ? &now : nullptr);
    }
    switch (replaceWhole(path, bytes)) {
    case Replaced::Yes:
        return true;
    case Replaced::NotHere:
        return target == Target::Writable && writeInPlace(path, bytes);
    case Replaced::Failed:
        break;
    }
    return false;
}

}  // namespace wurlo
