// The embedded pictures and sounds: present, the right size and format, and
// the faceplate's fixed areas exactly where the game expects them; and the
// stored form of the pictures, which reads back exactly and turns anything
// else away.
#include "assets/art.h"
#include "display/faceplate.h"
#include "display/lcd.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

using namespace wurlo;

namespace {

QImage load(const char *picture, int scale = 1)
{
    QImage img = art::load(picture, scale);
    EXPECT_FALSE(img.isNull()) << picture << " at " << scale << 'x';
    return img;
}

TEST(Assets, PicturesHaveTheirSizeAndFormat)
{
    struct Case {
        const char *picture;
        QSize size;
        bool alpha;
    };
    const Case cases[] = {
        {art::kFaceplate, faceplate::kSize, false},
        {art::kLogo, {149, 109}, false},
        {art::kLogoCrash, {149, 109}, false},
        {art::kIcon, {32, 32}, true},
        {art::kCheck, {16, 16}, true},
    };
    for (const Case &c : cases) {
        const QImage img = load(c.picture);
        EXPECT_EQ(img.size(), c.size) << c.picture;
        EXPECT_EQ(img.hasAlphaChannel(), c.alpha) << c.picture;
    }
}

// The @2x pictures: twice the size, the same drawing (averaged down, close to
// the 1x picture), and detail of their own (a 1x picture scaled up would be
// made of flat 2 x 2 blocks only).
TEST(Assets, TwiceTheSizeDrawingsAreTheSamePicturesWithMoreDetail)
{
    struct Case {
        const char *picture;
        double minDetailed;    // share of 2 x 2 blocks that are not flat
        double maxDifference;  // mean per channel, out of 255
    };
    // The icon's lines stay one pixel wide at 64 px, so it averages down less
    // closely than the pictures drawn with a scaled painter.
    const Case cases[] = {
        {art::kFaceplate, 0.5, 4}, {art::kLogo, 0.5, 4}, {art::kLogoCrash, 0.5, 4},
        {art::kIcon, 0.2, 16},     {art::kCheck, 0.2, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        const QImage small = load(c.picture).convertToFormat(QImage::Format_ARGB32);
        const QImage big = load(c.picture, 2).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(big.size(), small.size() * 2);
        EXPECT_EQ(big.devicePixelRatio(), 2.0) << "the loader sets the scale";
        int detailed = 0;
        double difference = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x) {
                const QRgb b[4] = {big.pixel(2 * x, 2 * y), big.pixel(2 * x + 1, 2 * y), big.pixel(2 * x, 2 * y + 1),
                                   big.pixel(2 * x + 1, 2 * y + 1)};
                detailed += b[1] != b[0] || b[2] != b[0] || b[3] != b[0];
                const QRgb s = small.pixel(x, y);
                for (int shift : {0, 8, 16, 24}) {
                    auto channel = [shift](QRgb p) { return int((p >> shift) & 0xFF); };
                    const int mean = (channel(b[0]) + channel(b[1]) + channel(b[2]) + channel(b[3]) + 2) / 4;
                    difference += std::abs(mean - channel(s));
                }
            }
        const double pixels = small.width() * small.height();
        EXPECT_GT(detailed / pixels, c.minDetailed);
        EXPECT_LT(difference / pixels / 4, c.maxDifference);
    }
}

TEST(Assets, LogoVariantsDifferOnlyAroundTheHead)
{
    const QImage calm = load(art::kLogo).convertToFormat(QImage::Format_RGB32);
    const QImage startled = load(art::kLogoCrash).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(calm.size(), startled.size());
    QRect changed;
    for (int y = 0; y < calm.height(); ++y)
        for (int x = 0; x < calm.width(); ++x)
            if (calm.pixel(x, y) != startled.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    EXPECT_FALSE(changed.isEmpty());
    // The coil at the bottom left is the same in both.
    EXPECT_FALSE(changed.intersects(QRect(0, 70, 60, 39))) << "changed area " << changed.x() << ','
                                                            << changed.y() << ' ' << changed.width()
                                                            << 'x' << changed.height();
}

TEST(Assets, FaceplateDisplayWindowAndFrame)
{
    const QImage face = load(art::kFaceplate).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(face.size(), faceplate::kSize);

    // The display window, which the game overwrites, is one flat green.
    const QRect display = faceplate::kDisplay;
    const QRgb green = kLcdBackground;
    int wrong = 0;
    for (int y = display.top(); y <= display.bottom(); ++y)
        for (int x = display.left(); x <= display.right(); ++x)
            wrong += face.pixel(x, y) != green;
    EXPECT_EQ(wrong, 0);
    // ... and nothing just outside it shares that colour, so the edge shows.
    for (int x = display.left(); x <= display.right(); ++x) {
        EXPECT_NE(face.pixel(x, display.top() - 1), green) << x;
        EXPECT_NE(face.pixel(x, display.bottom() + 1), green) << x;
    }
    for (int y = display.top(); y <= display.bottom(); ++y) {
        EXPECT_NE(face.pixel(display.left() - 1, y), green) << y;
        EXPECT_NE(face.pixel(display.right() + 1, y), green) << y;
    }

    // The window shows all but the two rightmost columns and the bottom row:
    // those are a black frame.
    const int w = face.width(), h = face.height();
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(face.pixel(w - 2, y), qRgb(0, 0, 0)) << y;
        EXPECT_EQ(face.pixel(w - 1, y), qRgb(0, 0, 0)) << y;
    }
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(face.pixel(x, h - 1), qRgb(0, 0, 0)) << x;
}

// Every pixel comes back, the alpha channel included; anything that is not a
// whole picture in the stored form comes back as no picture.
TEST(Assets, StoredFormReadsBackExactlyAndTurnsAwayAnythingElse)
{
    QImage opaque(3, 2, QImage::Format_RGB32), translucent(2, 3, QImage::Format_ARGB32);
    for (QImage *img : {&opaque, &translucent})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x)
                img->setPixel(x, y, qRgba(40 * x, 60 * y, 7, img->hasAlphaChannel() ? 100 * x + 20 * y : 255));
    for (const QImage &img : {opaque, translucent}) {
        const QImage back = art::decode(art::encode(img));
        EXPECT_EQ(back.format(), img.format());
        EXPECT_EQ(back, img);
    }

    const QByteArray good = art::encode(opaque);
    auto with = [&good](int at, QByteArray bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        opaque.save(&buffer, "PNG");
    }
    const struct {
        const char *what;
        QByteArray bytes;
    } damaged[] = {
        {"nothing", {}},
        {"the header alone", good.left(16)},
        {"a byte short", good.chopped(1)},
        {"a byte over", good + 'x'},
        {"another mark", with(0, "WPIY")},
        {"no width", with(4, QByteArray(4, '\0'))},
        {"an endless height", with(8, QByteArray(4, '\xff'))},
        {"an indexed format", with(12, QByteArray("\x03\0\0\0", 4))},
        {"a PNG", png},
    };
    for (const auto &d : damaged)
        EXPECT_TRUE(art::decode(d.bytes).isNull()) << d.what;
}

bool reddish(QColor c) { return c.red() > 120 && c.red() > c.green() + 60 && c.red() > c.blue() + 60; }
bool greenish(QColor c) { return c.green() > 100 && c.green() > c.red() + 50 && c.green() > c.blue() + 40; }
bool yellowish(QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 120; }
bool lightBlue(QColor c) { return c.blue() > 200 && c.blue() > c.red() + 60; }
bool nearWhite(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
// Rubber darker than the silver body around the keys.
bool dark(QColor c) { return qGray(c.rgb()) < 130; }
bool anything(QColor) { return true; }

TEST(Assets, EachHotSpotHasItsKeyUnderIt)
{
    // What makes each key a key, counted over its hot spot: a missing key
    // leaves the silver body or the ground there, which has none of it.
    const QImage face = load(art::kFaceplate).convertToFormat(QImage::Format_RGB32);
    const struct Key {
        const char *name;
        QRect spot;
        bool (*cap)(QColor);
        double capShare;  // of the hot spot's pixels
        bool (*mark)(QColor);
        int markPixels;
    } keys[] = {
        {"red receiver", faceplate::kRedKey, reddish, 0.3, nearWhite, 60},
        {"green receiver", faceplate::kGreenKey, greenish, 0.3, nearWhite, 60},
        {"left softkey", faceplate::kLeftSoftkey, dark, 0.35, lightBlue, 30},
        {"right softkey", faceplate::kRightSoftkey, dark, 0.35, lightBlue, 30},
        {"rocker up", faceplate::kRockerUp, dark, 0.25, nearWhite, 50},
        {"rocker down", faceplate::kRockerDown, dark, 0.5, nearWhite, 30},
        {"move icon", faceplate::kMoveIcon, anything, 0, reddish, 40},
        {"help icon", faceplate::kHelpIcon, anything, 0, yellowish, 35},
    };
    for (const Key &k : keys) {
        int cap = 0, mark = 0;
        for (int y = k.spot.top(); y <= k.spot.bottom(); ++y)
            for (int x = k.spot.left(); x <= k.spot.right(); ++x) {
                const QColor c = face.pixelColor(x, y);
                cap += k.cap(c);
                mark += k.mark(c);
            }
        EXPECT_GE(cap, int(k.capShare * k.spot.width() * k.spot.height())) << k.name << ": its cap";
        EXPECT_GE(mark, k.markPixels) << k.name << ": its marking";
    }
}

TEST(Assets, SoundsArePlainPcmWithSomethingToHear)
{
    for (const char *path : {":/assets/mampf.wav", ":/assets/crash.wav", ":/assets/rekord.wav"}) {
        QFile f(QString::fromLatin1(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        const QByteArray d = f.readAll();
        ASSERT_GE(d.size(), 44) << path;
        auto u16 = [&d](int at) { return qFromLittleEndian<quint16>(d.constData() + at); };
        auto u32 = [&d](int at) { return qFromLittleEndian<quint32>(d.constData() + at); };
        EXPECT_EQ(d.mid(0, 4), "RIFF") << path;
        EXPECT_EQ(u32(4), quint32(d.size() - 8)) << path;
        EXPECT_EQ(d.mid(8, 4), "WAVE") << path;
        EXPECT_EQ(d.mid(12, 4), "fmt ") << path;
        EXPECT_EQ(u16(20), 1) << path << " format";
        EXPECT_EQ(u16(22), 1) << path << " channels";
        EXPECT_EQ(u32(24), 22050u) << path << " rate";
        EXPECT_EQ(u16(34), 16) << path << " bits";
        EXPECT_EQ(d.mid(36, 4), "data") << path;
        const quint32 bytes = u32(40);
        ASSERT_EQ(bytes, quint32(d.size() - 44)) << path;

        // Audible in the middle, silent at the very ends (no click).
        const int n = int(bytes / 2);
        auto sample = [&d](int i) { return qFromLittleEndian<qint16>(d.constData() + 44 + 2 * i); };
        int peak = 0;
        for (int i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(sample(i))));
        EXPECT_GT(peak, 3000) << path;
        EXPECT_LT(peak, 30000) << path;
        EXPECT_LT(std::abs(int(sample(0))), 200) << path;
        EXPECT_LT(std::abs(int(sample(n - 1))), 200) << path;
    }
}

} // namespace
