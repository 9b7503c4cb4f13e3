// The program icon as Windows keeps it: one .ico file holding every size.
// Sizes below 256 are stored as 32-bit bitmaps, which every Windows version
// and every icon reader understands; the 256 px one as a PNG, as Windows
// itself stores it, since a bitmap of that size is 256 KiB of mostly nothing.
#include "assetgen.h"

#include <QBuffer>
#include <QFile>

namespace gen {

namespace {

void u16(QByteArray &d, std::uint32_t v)
{
    d.append(char(v & 0xff));
    d.append(char((v >> 8) & 0xff));
}

void u32(QByteArray &d, std::uint32_t v)
{
    u16(d, v & 0xffff);
    u16(d, v >> 16);
}

// A bitmap entry: the header of a device-independent bitmap of twice the
// height (colour rows, then the mask rows), the rows bottom-up, then the
// 1-bit mask that older readers use where they ignore the alpha channel.
QByteArray bitmapEntry(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray d;
    u32(d, 40);          // header size
    u32(d, w);
    u32(d, 2 * h);       // colour and mask together
    u16(d, 1);           // planes
    u16(d, 32);          // bits per pixel
    u32(d, 0);           // no compression
    u32(d, std::uint32_t(w * h * 4 + maskStride * h));
    u32(d, 0);
    u32(d, 0);
    u32(d, 0);
    u32(d, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            d.append(char(qBlue(row[x])));
            d.append(char(qGreen(row[x])));
            d.append(char(qRed(row[x])));
            d.append(char(qAlpha(row[x])));
        }
    }
    // Mask bit set: transparent.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray bits(maskStride, '\0');
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(bits[x / 8] | (0x80 >> (x % 8)));
        d.append(bits);
    }
    return d;
}

QByteArray pngEntry(const QImage &img)
{
    QByteArray d;
    QBuffer buffer(&d);
    buffer.open(QIODevice::WriteOnly);
    img.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return d;
}

}  // namespace

bool writeIco(const QString &path, const std::vector<QImage> &images)
{
    if (images.empty() || images.size() > 0xffff)
        return false;
    std::vector<QByteArray> entries;
    for (const QImage &img : images) {
        if (img.isNull() || img.width() != img.height() || img.width() > 256)
            return false;
        entries.push_back(img.width() == 256 ? pngEntry(img) : bitmapEntry(img));
    }

    QByteArray d;
    u16(d, 0);  // reserved
    u16(d, 1);  // an icon, not a cursor
    u16(d, std::uint32_t(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        d.append(char(size == 256 ? 0 : size));  // 0 stands for 256
        d.append(char(size == 256 ? 0 : size));
        d.append(char(0));  // no palette
        d.append(char(0));
        u16(d, 1);   // planes
        u16(d, 32);  // bits per pixel
        u32(d, std::uint32_t(entries[i].size()));
        u32(d, offset);
        offset += std::uint32_t(entries[i].size());
    }
    for (const QByteArray &e : entries)
        d.append(e);

    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(d) == d.size();
}

}  // namespace gen
