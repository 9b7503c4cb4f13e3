// The embedded pictures and sounds: present, the right size and format, and
// the faceplate's fixed areas exactly where the game expects them.
#include "display/faceplate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

using namespace wurlo;

namespace {

QImage load(const char *path)
{
    QImage img(QString::fromLatin1(path));
    EXPECT_FALSE(img.isNull()) << path;
    return img;
}

TEST(Assets, PicturesHaveTheirSizeAndFormat)
{
    struct Case {
        const char *path;
        QSize size;
        bool alpha;
    };
    const Case cases[] = {
        {":/assets/faceplate.png", faceplate::kSize, false},
        {":/assets/logo.png", {149, 109}, false},
        {":/assets/logo_crash.png", {149, 109}, false},
        {":/assets/icon.png", {32, 32}, true},
        {":/assets/check.png", {16, 16}, true},
    };
    for (const Case &c : cases) {
        const QImage img = load(c.path);
        EXPECT_EQ(img.size(), c.size) << c.path;
        EXPECT_EQ(img.hasAlphaChannel(), c.alpha) << c.path;
    }
}

// The @2x pictures: twice the size, the same drawing (averaged down, close to
// the 1x picture), and detail of their own (a 1x picture scaled up would be
// made of flat 2 x 2 blocks only).
TEST(Assets, TwiceTheSizeDrawingsAreTheSamePicturesWithMoreDetail)
{
    struct Case {
        const char *path1x, *path2x;
        double minDetailed;    // share of 2 x 2 blocks that are not flat
        double maxDifference;  // mean per channel, out of 255
    };
    // The icon's lines stay one pixel wide at 64 px, so it averages down less
    // closely than the pictures drawn with a scaled painter.
    const Case cases[] = {
        {":/assets/faceplate.png", ":/assets/faceplate@2x.png", 0.5, 4},
        {":/assets/logo.png", ":/assets/logo@2x.png", 0.5, 4},
        {":/assets/logo_crash.png", ":/assets/logo_crash@2x.png", 0.5, 4},
        {":/assets/icon.png", ":/assets/icon@2x.png", 0.2, 16},
        {":/assets/check.png", ":/assets/check@2x.png", 0.2, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path2x);
        const QImage small = load(c.path1x).convertToFormat(QImage::Format_ARGB32);
        const QImage big = load(c.path2x).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(big.size(), small.size() * 2);
        EXPECT_EQ(big.devicePixelRatio(), 2.0) << "Qt takes the @2x name for the scale";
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
    const QImage calm = load(":/assets/logo.png").convertToFormat(QImage::Format_RGB32);
    const QImage startled = load(":/assets/logo_crash.png").convertToFormat(QImage::Format_RGB32);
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
    const QImage face = load(":/assets/faceplate.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(face.size(), faceplate::kSize);

    // The display window, which the game overwrites, is one flat green.
    const QRect display = faceplate::kDisplay;
    const QRgb green = qRgb(76, 163, 115);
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
    const QImage face = load(":/assets/faceplate.png").convertToFormat(QImage::Format_RGB32);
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
