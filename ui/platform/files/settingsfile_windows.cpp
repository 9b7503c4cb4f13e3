// The settings file's steps on Windows, with the system's own means: the new
// file replaces the old one in one step (ReplaceFile, which keeps what is set
// on the old one; MoveFileEx where there is none, or where ReplaceFile failed
// half-way), a named mutex lets copies of the game take turns, and only a
// file on a disk is read or written, never a device such as CON or NUL.

#include "ui/platform/files/settingsfile_windows.h"
#include "ui/platform/files/files_windows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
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

// The name the system itself gives the open file or folder, through links,
// junctions, mapped drives, subst and short names; in its short form where
// that fits.
QString finalPath(HANDLE h)
{
    std::wstring path(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= path.size())
        return {};
    QString final = QString::fromWCharArray(path.data(), int(n));
    if (final.size() < MAX_PATH - 12 + 4) {
        if (final.startsWith(QLatin1String("\\\\?\\UNC\\")))
            final = QStringLiteral("\\\\") + final.mid(8);
        else if (final.startsWith(QLatin1String("\\\\?\\")))
            final = final.mid(4);
    }
    return final;
}

// What names the lock: the folder as the system names it, and the file's
// name in it, so that copies reaching the folder by different names (a
// mapped drive and its UNC path, subst, a short name, a junction) take
// turns. The name as given where the folder cannot be opened.
QString lockKey(const Name &name)
{
    const QString path = QDir::toNativeSeparators(text(name));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    QString key;
    const HANDLE h = CreateFileW(windows::nativeName(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        key = finalPath(h);
        CloseHandle(h);
    }
    if (key.isEmpty())
        key = QFileInfo(path).absolutePath();
    return key + QLatin1Char('\\') + path.mid(slash + 1);
}

}  // namespace

Name nativeName(const QString &path)
{
    return path.toUtf8();
}

// A symbolic link is written through, as on Linux: the file it names is
// replaced and the link stays.
std::optional<Name> finalName(const Name &name)
{
    const std::wstring native = wide(name);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return name;
    const HANDLE h = CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return name;
    const QString final = finalPath(h);
    CloseHandle(h);
    return final.isEmpty() ? name : final.toUtf8();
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

Stamp stampOf(const Name &name)
{
    const HANDLE h = CreateFileW(wide(name).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known)
        return {true};
    return {true, info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
            qint64((quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime)};
}

// A mutex named after the file (lockKey): no file of its own that could
// stay behind or be refused by the folder, and Windows hands it on when a
// copy that holds it dies. Readers take it too, so that none sees a write in
// place half done.
Lock::Lock(const Name &name, Kind)
{
    const QString key = lockKey(name).toCaseFolded();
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

// Open without sharing until it is closed to take the old file's place, so
// that another copy's clean-up cannot remove it; once closed, the clean-up
// leaves it alone for a minute.
bool makeTemporary(const Name &beside, Temporary &t)
{
    for (int tries = 0; tries < 100; ++tries) {
        t.name = temporaryName(beside);
        const HANDLE h = CreateFileW(wide(t.name).c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            t.file = ours(h);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// The old file's attributes (hidden, say); ReplaceFile keeps them too, and
// its permissions.
void copyMode(const Temporary &t, const Name &from)
{
    const DWORD attributes = GetFileAttributesW(wide(from).c_str());
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & kept))
        return;
    FILE_BASIC_INFO basic {};
    basic.FileAttributes = attributes & kept;
    SetFileInformationByHandle(handle(t.file), FileBasicInfo, &basic, sizeof basic);
}

// ReplaceFile takes only a closed file.
Replaced prepare(Temporary &t, const Name &)
{
    const bool closed = CloseHandle(handle(t.file));
    t.file = kNoFile;
    if (closed)
        return Replaced::Yes;
    discard(t);
    return Replaced::Failed;
}

namespace {

// By its full name: Wine (8.0) looks for the folder of its own temporary in
// the name it is given, finds none in a bare file name and fails.
std::wstring fullName(const Name &name)
{
    const std::wstring native = wide(name);
    if (native.rfind(L"\\\\?\\", 0) == 0)
        return native;
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(native.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return native;
    full.resize(n);
    return full;
}

// Whether another program holds the file open and lets nobody remove or
// rename it meanwhile.
bool heldAgainstDeleting(const std::wstring &file)
{
    const HANDLE h = CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

// ReplaceFile moves the old file aside first, which fails where another
// program holds it and lets nobody remove it (and Wine then leaves an empty
// file of its own behind): the file is written in place without trying.
Replaced replace(Temporary &t, const Name &name)
{
    const std::wstring target = fullName(name);
    if (heldAgainstDeleting(target)) {
        discard(t);
        return Replaced::NotHere;
    }
    if (ReplaceFileW(target.c_str(), fullName(t.name).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return Replaced::Yes;
    return afterFailedReplace(GetLastError(), t, name);
}

// Where there was no old file, or ReplaceFile failed half-way with the old
// file gone from its name (ERROR_UNABLE_TO_MOVE_REPLACEMENT: removed, the
// new one then the only copy; ..._2: under another name), the new file is
// moved onto the name; one that cannot be is kept. Every other failure
// leaves the old file as it was (another program holds it open, the folder
// refuses): the file is then written in place.
Replaced afterFailedReplace(DWORD error, Temporary &t, const Name &name)
{
    const bool noOldFile = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    const bool halfWay = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    if ((noOldFile || halfWay)
        && MoveFileExW(wide(t.name).c_str(), wide(name).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replaced::Yes;
    if (halfWay)
        return Replaced::Failed;
    discard(t);
    return Replaced::NotHere;
}

void discard(Temporary &t)
{
    if (t.file != kNoFile)
        CloseHandle(handle(t.file));
    t.file = kNoFile;
    DeleteFileW(wide(t.name).c_str());
}

// One is the game's own when it has the name the game gives them, has not
// been written for a minute and nobody holds it open.
void removeStaleTemporaries(const Name &name)
{
    const QString path = text(name);
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString folder = path.left(slash + 1);
    const Name fileName = path.mid(slash + 1).toUtf8();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(windows::nativeName(path + QLatin1Char('*')).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const quint64 minuteAgo = ((quint64(now.dwHighDateTime) << 32) | now.dwLowDateTime) - 600000000ull;
    do {
        const QString entry = QString::fromWCharArray(found.cFileName);
        const quint64 written = (quint64(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        if (!isTemporaryOf(entry.toUtf8(), fileName, Qt::CaseInsensitive)
            || (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY))
            || written > minuteAgo)
            continue;
        const HANDLE h = CreateFileW(windows::nativeName(folder + entry).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace wurlo::settingsfile
