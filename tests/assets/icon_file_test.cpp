// The Windows icon file the generator writes: every size of the program
// icon, each read back by Qt's own icon reader exactly as drawn.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// The sizes of the desktop's icon theme, as the build gives them.
const int kSizes[] = {WURLO_ICON_SIZES};

// A file that can't be opened gives an empty array, which fails the first assertion of either test
// before a byte is looked at.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString assetPath(const QString &name)
{
    return QStringLiteral(WURLO_ASSET_DIR "/") + name;
}

TEST(IconFile, HoldsEverySizeInTheLayoutWindowsReads)
{
    const QByteArray ico = readFile(assetPath(QStringLiteral("wurlo.ico")));
    ASSERT_GE(ico.size(), 6);
    // The fields are little-endian and may lie unaligned, which qFromLittleEndian copes with on
    // every host. Neither lambda checks bounds, so a size assertion has to come before the reads.
    auto u16 = [&ico](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    auto u32 = [&ico](qsizetype at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1) << "an icon, not a cursor";
    const int count = u16(4);
    ASSERT_EQ(count, int(std::size(kSizes)));
    ASSERT_GE(ico.size(), 6 + 16 * count);

    qsizetype end = 6 + 16 * count;  // entries follow the directory, back to back
    for (int i = 0; i < count; ++i) {
        const int size = kSizes[i];
        SCOPED_TRACE(size);
        const qsizetype dir = 6 + 16 * i;
        EXPECT_EQ(quint8(ico[dir]), size % 256) << "width, 0 for 256";
        EXPECT_EQ(quint8(ico[dir + 1]), size % 256) << "height";
        EXPECT_EQ(u16(dir + 4), 1) << "planes";
        EXPECT_EQ(u16(dir + 6), 32) << "bits per pixel";
        const quint32 bytes = u32(dir + 8), offset = u32(dir + 12);
        // Each entry must start where the one before ended, which rules out gaps and overlaps.
        // Both this and the next check are assertions because the slice below relies on them.
        ASSERT_EQ(offset, end);
        ASSERT_LE(qsizetype(offset) + bytes, ico.size());
        end = offset + bytes;
        const QByteArray entry = ico.mid(offset, bytes);
        if (size == 256) {
            EXPECT_TRUE(entry.startsWith("\x89PNG\r\n\x1a\n")) << "the largest size is a PNG";
            // A PNG entry has no bitmap header or mask, so the checks below don't apply to it.
            continue;
        }
        // A bitmap of twice the height: the colours, then a 1-bit mask,
        // which readers that ignore the alpha channel go by.
        ASSERT_GE(entry.size(), 40);
        auto e32 = [&entry](int at) { return qFromLittleEndian<qint32>(entry.constData() + at); };
        EXPECT_EQ(e32(0), 40);
        EXPECT_EQ(e32(4), size);
        EXPECT_EQ(e32(8), 2 * size);
        // Mask rows hold one bit per pixel, padded to whole 4-byte units: 16 pixels take 47 / 32 *
        // 4 = 4 bytes, 48 pixels take 79 / 32 * 4 = 8.
        const int maskStride = (size + 31) / 32 * 4;
        ASSERT_EQ(entry.size(), 40 + size * size * 4 + maskStride * size);
        int wrongMask = 0;
        for (int row = 0; row < size; ++row)
            for (int x = 0; x < size; ++x) {
                // Alpha is the last of a pixel's four bytes. Colours and mask store their rows in
                // the same order, so the two compare row by row without flipping.
                const bool transparent = quint8(entry[40 + (row * size + x) * 4 + 3]) == 0;
                // The leftmost pixel is the highest bit: x = 10 is tested in byte 1 with 0x80 >> 2
                // = 0x20.
                const bool masked = quint8(entry[40 + size * size * 4 + row * maskStride + x / 8]) & (0x80 >> (x % 8));
                wrongMask += transparent != masked;
            }
        EXPECT_EQ(wrongMask, 0) << "mask bits that disagree with the alpha channel";
    }
    EXPECT_EQ(end, ico.size()) << "nothing after the last entry";
}

TEST(IconFile, EachSizeReadsBackAsTheIconOfThatSize)
{
    QByteArray ico = readFile(assetPath(QStringLiteral("wurlo.ico")));
    QBuffer buffer(&ico);
    QImageReader reader(&buffer, "ico");
    ASSERT_TRUE(reader.canRead()) << "Qt's icon reader: " << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), int(std::size(kSizes)));
    for (int i = 0; i < reader.imageCount(); ++i) {
        const int size = kSizes[i];
        SCOPED_TRACE(size);
        ASSERT_TRUE(reader.jumpToImage(i));
        // One common format on both sides makes the pixel values comparable. A failed read stays a
        // null image, and the size assertion stops it before the pixel loop.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = QImage(assetPath(QStringLiteral("icon-%1.png").arg(size))).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull());
        ASSERT_EQ(read.size(), drawn.size());
        int differ = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differ += read.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differ, 0) << "pixels unlike the drawing";
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is built, since that is when Qt picks its
    // platform plugin; offscreen lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);  // loads the image format plugins
    return RUN_ALL_TESTS();
}
