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

// Every drawing the game may show: 1x and the larger scales of high-dpi
// screens and the zoom.
constexpr int kScales[] = {1, 2, 3, 4};

TEST(Assets, PicturesHaveTheirSizeAndFormatAtEveryScale)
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
    for (const Case &c : cases)
        for (int scale : kScales) {
            const QImage img = load(c.picture, scale);
            EXPECT_EQ(img.size(), c.size * scale) << c.picture << " at " << scale << 'x';
            EXPECT_EQ(img.hasAlphaChannel(), c.alpha) << c.picture << " at " << scale << 'x';
            EXPECT_EQ(img.devicePixelRatio(), scale) << c.picture << " at " << scale << 'x';
        }
    // No drawing at any other scale, and no made-up name for one.
    for (int scale : {0, -1, 5, 8})
        EXPECT_TRUE(art::load(art::kFaceplate, scale).isNull()) << scale;
    const struct {
        int scale;
        const char *file;
    } names[] = {{1, "faceplate"}, {2, "faceplate@2x"}, {3, "faceplate@3x"}, {4, "faceplate@4x"}};
    for (const auto &n : names)
        EXPECT_EQ(art::fileName(art::kFaceplate, n.scale), QLatin1String(n.file));
}

// How many of the blocks of `block` x `block` pixels that tile `img` are not
// one flat colour, as a share of them all.
double detailedShare(const QImage &img, int block)
{
    int detailed = 0, blocks = 0;
    for (int y = 0; y + block <= img.height(); y += block)
        for (int x = 0; x + block <= img.width(); x += block) {
            bool flat = true;
            for (int dy = 0; dy < block && flat; ++dy)
                for (int dx = 0; dx < block && flat; ++dx)
                    flat = img.pixel(x + dx, y + dy) == img.pixel(x, y);
            detailed += !flat;
            ++blocks;
        }
    return double(detailed) / blocks;
}

// The larger drawings: the same drawing (averaged down, close to the 1x
// picture), and detail of their own. A whole enlargement of a smaller drawing
// is made of flat blocks of the enlargement's factor: at 4x, 4 x 4 blocks for
// the 1x enlarged and 2 x 2 ones for the 2x. A drawing of its own has few
// flat blocks of any factor of its scale (fewer of the larger blocks).
TEST(Assets, LargerDrawingsAreTheSamePicturesWithMoreDetail)
{
    struct Case {
        const char *picture;
        double minDetailed;    // share of blocks of the scale's size that are not flat
        double maxDifference;  // mean per channel, out of 255
    };
    // The icon's lines stay one pixel wide at 64 px, so it averages down less
    // closely than the pictures drawn with a scaled painter.
    const Case cases[] = {
        {art::kFaceplate, 0.5, 4}, {art::kLogo, 0.5, 4}, {art::kLogoCrash, 0.5, 4},
        {art::kIcon, 0.2, 16},     {art::kCheck, 0.2, 8},
    };
    for (const Case &c : cases)
        for (int scale : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.picture << " at " << scale << 'x');
            const QImage small = load(c.picture).convertToFormat(QImage::Format_ARGB32);
            const QImage big = load(c.picture, scale).convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(big.size(), small.size() * scale);
            for (int block = 2; block <= scale; ++block) {
                if (scale % block != 0)
                    continue;
                EXPECT_GT(detailedShare(big, block), c.minDetailed * block / scale) << block << " x " << block;
            }
            double difference = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    const QRgb s = small.pixel(x, y);
                    for (int shift : {0, 8, 16, 24}) {
                        auto channel = [shift](QRgb p) { return int((p >> shift) & 0xFF); };
                        int sum = 0;
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                sum += channel(big.pixel(scale * x + dx, scale * y + dy));
                        const int n = scale * scale;
                        difference += std::abs((sum + n / 2) / n - channel(s));
                    }
                }
            const double pixels = small.width() * small.height();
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

// At every scale the display window is where the 1x one is, times the
// scale, one flat green with a sharp edge; the frame the window leaves out is
// black.
TEST(Assets, FaceplateDisplayWindowAndFrameAtEveryScale)
{
    for (int scale : kScales) {
        SCOPED_TRACE(testing::Message() << scale << 'x');
        const QImage face = load(art::kFaceplate, scale).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(face.size(), faceplate::kSize * scale);

        // The display window, which the game overwrites, is one flat green.
        const QRect display(faceplate::kDisplay.topLeft() * scale, faceplate::kDisplay.size() * scale);
        const QRgb green = kLcdBackground;
        int wrong = 0;
        for (int y = display.top(); y <= display.bottom(); ++y)
            for (int x = display.left(); x <= display.right(); ++x)
                wrong += face.pixel(x, y) != green;
        EXPECT_EQ(wrong, 0);
        // ... and nothing just outside it shares that colour, so the edge shows.
        int edge = 0;
        for (int x = display.left(); x <= display.right(); ++x)
            edge += (face.pixel(x, display.top() - 1) == green) + (face.pixel(x, display.bottom() + 1) == green);
        for (int y = display.top(); y <= display.bottom(); ++y)
            edge += (face.pixel(display.left() - 1, y) == green) + (face.pixel(display.right() + 1, y) == green);
        EXPECT_EQ(edge, 0);

        // The window shows all but the two rightmost columns and the bottom
        // row: those are a black frame.
        const int w = face.width(), h = face.height();
        int frame = 0;
        for (int y = 0; y < h; ++y)
            for (int x = w - 2 * scale; x < w; ++x)
                frame += face.pixel(x, y) != qRgb(0, 0, 0);
        for (int y = h - scale; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame += face.pixel(x, y) != qRgb(0, 0, 0);
        EXPECT_EQ(frame, 0);
        // ... and no more than those: the picture beside the frame is the handset's.
        EXPECT_NE(face.pixel(w - 2 * scale - 1, h / 2), qRgb(0, 0, 0));
        EXPECT_NE(face.pixel(w / 2, h - scale - 1), qRgb(0, 0, 0));
    }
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

TEST(Assets, EachHotSpotHasItsKeyUnderItAtEveryScale)
{
    // What makes each key a key, counted over its hot spot (times the
    // scale): a missing key leaves the silver body or the ground there,
    // which has none of it.
    const struct Key {
        const char *name;
        QRect spot;
        bool (*cap)(QColor);
        double capShare;  // of the hot spot's pixels
        bool (*mark)(QColor);
        int markPixels;   // at 1x, times the scale squared at larger ones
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
    for (int scale : kScales) {
        const QImage face = load(art::kFaceplate, scale).convertToFormat(QImage::Format_RGB32);
        for (const Key &k : keys) {
            const QRect spot(k.spot.topLeft() * scale, k.spot.size() * scale);
            int cap = 0, mark = 0;
            for (int y = spot.top(); y <= spot.bottom(); ++y)
                for (int x = spot.left(); x <= spot.right(); ++x) {
                    const QColor c = face.pixelColor(x, y);
                    cap += k.cap(c);
                    mark += k.mark(c);
                }
            EXPECT_GE(cap, int(k.capShare * spot.width() * spot.height())) << k.name << " at " << scale << "x: its cap";
            EXPECT_GE(mark, k.markPixels * scale * scale) << k.name << " at " << scale << "x: its marking";
        }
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
