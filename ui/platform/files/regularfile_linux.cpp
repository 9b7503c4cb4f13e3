// Reading a small file the player put beside the game, on Linux.

#include "ui/platform/files/files_linux.h"
#include "ui/platform/files/regularfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wurlo {

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxSize)
{
    const int fd = openRegular(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    if (st.st_size <= maxSize) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                done = 0;
            if (n <= 0)
                break;
            done += n;
        }
        // A file that shrank meanwhile gives what it still held.
        bytes.truncate(done);
    }
    ::close(fd);
    return bytes;
}

}  // namespace wurlo
