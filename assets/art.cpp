/*
 * Turns pictures into raw pixel bytes with a short header and back again. load names the resource
 * through fileName, passes its bytes to decode and sets the scale on the result. The layout encode
 * writes is the one decode checks, so the two must change together.
 */
#include "assets/art.h"

#include <QResource>
#include <QtEndian>

#include <cstring>

namespace wurlo::art {
namespace {

constexpr char kMagic[4] = {'W', 'P', 'I', 'X'};
constexpr qsizetype kHeaderSize = 16;
// Far beyond any picture of the game; keeps the size arithmetic in range.
constexpr quint32 kMaxSide = 4096;

// Both formats take four bytes a pixel, which the row arithmetic in decode relies on.
bool storedFormat(quint32 format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

}  // namespace

QString fileName(const char *picture, int scale)
{
    return scale == 1 ? QString::fromLatin1(picture) : QStringLiteral("%1@%2x").arg(QLatin1String(picture)).arg(scale);
}

QByteArray encode(const QImage &picture)
{
    const QImage::Format format = picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage img = picture.convertToFormat(format);
    const qsizetype row = qsizetype(img.width()) * 4;
    // Leaving the bytes uninitialized works because the four header fields fill all 16 and the
    // rows fill the rest.
    QByteArray out(kHeaderSize + row * img.height(), Qt::Uninitialized);
    char *p = out.data();
    std::memcpy(p, kMagic, 4);
    qToLittleEndian<quint32>(quint32(img.width()), p + 4);
    qToLittleEndian<quint32>(quint32(img.height()), p + 8);
    qToLittleEndian<quint32>(quint32(format), p + 12);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(p + kHeaderSize + row * y, img.constScanLine(y), size_t(row));
    return out;
}

QImage decode(QByteArray stored)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixels are stored in little-endian order");
    if (stored.size() < kHeaderSize || std::memcmp(stored.constData(), kMagic, 4) != 0)
        return {};
    const char *h = stored.constData();
    const quint32 width = qFromLittleEndian<quint32>(h + 4), height = qFromLittleEndian<quint32>(h + 8);
    const quint32 format = qFromLittleEndian<quint32>(h + 12);
    // Checked before any multiplying: at most 4096 * 4 * 4096 bytes, 64 MiB, can follow.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || !storedFormat(format))
        return {};
    const qsizetype row = qsizetype(width) * 4;
    // The size must match exactly, so no row reads past the end: 2 x 3 pixels need 16 + 8 * 3 = 40
    // bytes.
    if (stored.size() != kHeaderSize + row * qsizetype(height))
        return {};
    // The image takes the bytes over and shows them where they are: no copy.
    auto *bytes = new QByteArray(std::move(stored));
    uchar *pixels = reinterpret_cast<uchar *>(bytes->data()) + kHeaderSize;
    // QImage needs 32-bit aligned rows; misaligned pixels are copied into an image with its own
    // memory.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0) {
        QImage copy{int(width), int(height), QImage::Format(format)};
        for (int y = 0; y < copy.height(); ++y)
            std::memcpy(copy.scanLine(y), pixels + row * y, size_t(row));
        delete bytes;
        return copy;
    }
    // The cleanup function frees the array once the last image sharing these pixels is gone.
    return QImage(pixels, int(width), int(height), row, QImage::Format(format),
                  [](void *b) { delete static_cast<QByteArray *>(b); }, bytes);
}

QImage load(const char *picture, int scale)
{
    if (scale < 1 || scale > kMaxScale)
        return {};
    const QResource resource(QLatin1Char(':') + QLatin1String(kResourcePrefix) + QLatin1Char('/') + fileName(picture, scale));
    QImage img = decode(resource.uncompressedData());
    // Has no effect on a null image, so a failed decode still returns null.
    img.setDevicePixelRatio(scale);
    return img;
}

}  // namespace wurlo::art
