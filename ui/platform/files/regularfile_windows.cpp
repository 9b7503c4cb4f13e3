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

}  // namespace wurlo
