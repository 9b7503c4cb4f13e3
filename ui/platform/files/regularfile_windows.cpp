// Reading a small file the player put beside the game, on Windows: the
// check is made on the open handle, so nothing but a file on a disk is read.

#include "ui/platform/files/files_windows.h"
#include "ui/platform/files/regularfile.h"

namespace wurlo {

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxSize)
{
    const HANDLE h = windows::openRegular(path, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    QByteArray bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size) && size.QuadPart <= maxSize) {
        bytes.resize(qsizetype(size.QuadPart));
        qsizetype done = 0;
        while (done < bytes.size()) {
            DWORD n = 0;
            if (!ReadFile(h, bytes.data() + done, DWORD(bytes.size() - done), &n, nullptr)) {
                done = 0;
                break;
            }
            if (n == 0)
                break;
            done += qsizetype(n);
        }
        // A file that shrank meanwhile gives what it still held.
        bytes.truncate(done);
    }
    CloseHandle(h);
    return bytes;
}

std::optional<FileStamp> regularFileStamp(const QString &path)
{
    // The handle's own record names the file (volume and index), so another
    // file moved to the name is told apart even with the same size and time.
    const HANDLE h = windows::openRegular(path, FILE_READ_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known)
        return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return qint64((quint64(high) << 32) | low); };
    return FileStamp{{qint64(info.dwVolumeSerialNumber), join(info.nFileIndexHigh, info.nFileIndexLow),
                      join(info.nFileSizeHigh, info.nFileSizeLow),
                      join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime),
                      join(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime)}};
}

}  // namespace wurlo
