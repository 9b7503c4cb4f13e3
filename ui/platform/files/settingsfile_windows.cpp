// The settings file's steps on Windows, with the system's own means: the new
// file replaces the old one in one step (MoveFileEx), a named mutex lets
// copies of the game take turns, and only a file on a disk is read or
// written, never a device such as CON or NUL.

#include "ui/platform/files/files_windows.h"
#include "ui/platform/files/settingsfile_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <fcntl.h>
#include <io.h>

namespace wurlo::settingsfile {

namespace {

HANDLE handle(Handle h)
{
    return reinterpret_cast<HANDLE>(h);
}

Handle ours(HANDLE h)
{
    return reinterpret_cast<Handle>(h);
}

QString text(const Name &name)
{
    return QString::fromUtf8(name);
}

std::wstring wide(const Name &name)
{
    return windows::nativeName(text(name));
}

}  // namespace

Name nativeName(const QString &path)
{
    return path.toUtf8();
}

Name finalName(const Name &name)
{
    return name;
}

// A read-only file is left alone; so is anything but a file on a disk.
Target inspect(const Name &name)
{
    if (windows::deviceName(text(name)))
        return Target::Untouchable;
    const std::wstring native = wide(name);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? Target::Missing : Target::Untouchable;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return Target::Untouchable;
    const HANDLE h = CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Target::Untouchable;
    const bool isRegular = windows::regular(h);
    CloseHandle(h);
    return isRegular ? Target::Writable : Target::Untouchable;
}

// A mutex named after the file: no file of its own that could stay behind
// or be refused by the folder, and Windows hands it on when a copy that
// holds it dies. Readers take it too, so that none sees a write in place
// half done.
Lock::Lock(const Name &name, Kind)
{
    const QString key = QDir::toNativeSeparators(QFileInfo(text(name)).absoluteFilePath()).toLower();
    const QString mutexName = QStringLiteral("Local\\Wurlo-settings-")
                              + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.toStdWString().c_str());
    if (mutex) {
        handle_ = ours(mutex);
        const DWORD got = WaitForSingleObject(mutex, 2000);
        held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
    }
}

Lock::~Lock()
{
    if (held_)
        ReleaseMutex(handle(handle_));
    if (handle_ != kNoFile)
        CloseHandle(handle(handle_));
}

bool openForReading(const Name &name, QFile &f)
{
    const HANDLE h = windows::openRegular(text(name), GENERIC_READ);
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

Handle openInPlace(const Name &name)
{
    const HANDLE h = windows::openRegular(text(name), GENERIC_READ | GENERIC_WRITE);
    return h == INVALID_HANDLE_VALUE ? kNoFile : ours(h);
}

qint64 sizeOf(Handle h)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(handle(h), &size) ? qint64(size.QuadPart) : -1;
}

namespace {

OVERLAPPED at(qint64 offset)
{
    OVERLAPPED o {};
    o.Offset = DWORD(quint64(offset) & 0xffffffffu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

}  // namespace

bool readAt(Handle h, char *bytes, qsizetype size, qint64 offset)
{
    qsizetype done = 0;
    while (done < size) {
        OVERLAPPED o = at(offset + done);
        DWORD n = 0;
        if (!ReadFile(handle(h), bytes + done, DWORD(size - done), &n, &o) || n == 0)
            return false;
        done += qsizetype(n);
    }
    return true;
}

bool writeAt(Handle h, const char *bytes, qsizetype size, qint64 offset, qsizetype &written)
{
    written = 0;
    while (written < size) {
        OVERLAPPED o = at(offset + written);
        DWORD n = 0;
        if (!WriteFile(handle(h), bytes + written, DWORD(size - written), &n, &o) || n == 0)
            return false;
        written += qsizetype(n);
    }
    return true;
}

bool sync(Handle h)
{
    return FlushFileBuffers(handle(h));
}

bool truncate(Handle h, qint64 size)
{
    LARGE_INTEGER to;
    to.QuadPart = size;
    return SetFilePointerEx(handle(h), to, nullptr, FILE_BEGIN) && SetEndOfFile(handle(h));
}

bool close(Handle h)
{
    return CloseHandle(handle(h));
}

bool makeTemporary(const Name &beside, Temporary &t)
{
    for (int tries = 0; tries < 100; ++tries) {
        t.name = beside + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const HANDLE h = CreateFileW(wide(t.name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            t.file = ours(h);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

bool copyMode(const Temporary &, const Name &)
{
    return true;
}

// NotHere: another program holds the old file open without letting it go.
Replaced replace(Temporary &t, const Name &name)
{
    const bool closed = CloseHandle(handle(t.file));
    t.file = kNoFile;
    if (closed && MoveFileExW(wide(t.name).c_str(), wide(name).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replaced::Yes;
    const DWORD e = GetLastError();
    const bool refused = closed && (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION);
    discard(t);
    return refused ? Replaced::NotHere : Replaced::Failed;
}

void discard(Temporary &t)
{
    if (t.file != kNoFile)
        CloseHandle(handle(t.file));
    t.file = kNoFile;
    DeleteFileW(wide(t.name).c_str());
}

}  // namespace wurlo::settingsfile
