// wurlo_assetgen OUTDIR [SIZE FILE]...: draws the pictures and synthesises the
// sounds the game embeds into OUTDIR, together with the resource collections
// that list them for rcc: assets.qrc what every screen uses, assets-2x.qrc,
// assets-3x.qrc and assets-4x.qrc the drawings at those scales. Each picture
// comes at 1x and, named @2x, @3x and @4x, drawn again at that many times the
// size for high-dpi screens and the zoom, as raw pixels (see assets/art.h).
// Each SIZE FILE pair writes the program icon, SIZE pixels square, to FILE as
// a PNG: the sizes of the desktop's icon theme. The same sizes, at most 256
// px, also go into one Windows icon file, OUTDIR/wurlo.ico. The Windows
// installer's pictures go to OUTDIR/installer-*.bmp.
#include "assetgen.h"
#include "assets/art.h"
#include "assets/sounds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// The picture `name` at `scale`; none for a name the generator does not know.
std::optional<QImage> draw(const char *name, int scale)
{
    namespace art = wurlo::art;
    if (std::strcmp(name, art::kFaceplate) == 0)
        return gen::faceplate(scale);
    if (std::strcmp(name, art::kLogo) == 0)
        return gen::logo(false, scale);
    if (std::strcmp(name, art::kLogoCrash) == 0)
        return gen::logo(true, scale);
    if (std::strcmp(name, art::kIcon) == 0)
        return gen::icon(32 * scale);
    if (std::strcmp(name, art::kCheck) == 0)
        return gen::checkMark(scale);
    return std::nullopt;
}

// The samples of the sound `name`; none for a name the generator does not know.
std::optional<std::vector<std::int16_t>> synthesise(const char *name)
{
    namespace sound = wurlo::sound;
    if (std::strcmp(name, sound::kEat) == 0)
        return gen::mampfSound();
    if (std::strcmp(name, sound::kCrash) == 0)
        return gen::crashSound();
    if (std::strcmp(name, sound::kRecord) == 0)
        return gen::rekordSound();
    return std::nullopt;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUTDIR [SIZE FILE]...\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    // The files of each scale's collection, 1x first.
    std::array<QStringList, wurlo::art::kMaxScale> resources;
    auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    };
    for (const char *name : wurlo::art::kPictures)
        for (int scale = 1; scale <= wurlo::art::kMaxScale; ++scale) {
            const std::optional<QImage> img = draw(name, scale);
            if (!img) {
                std::fprintf(stderr, "no drawing for the picture %s\n", name);
                return 1;
            }
            const QString file = wurlo::art::fileName(name, scale);
            write(out.filePath(file), wurlo::art::encode(*img));
            resources[scale - 1] << file;
        }
    for (const char *name : wurlo::sound::kSounds) {
        const std::optional<std::vector<std::int16_t>> samples = synthesise(name);
        if (!samples) {
            std::fprintf(stderr, "no synthesis for the sound %s\n", name);
            return 1;
        }
        const QString file = QString::fromLatin1(name);
        if (!gen::writeWav(out.filePath(file), *samples)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            ok = false;
        }
        resources[0] << file;
    }

    std::vector<QImage> icons;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icon size %s: not between 8 and 1024\n", argv[i]);
            return 2;
        }
        const QString path = QString::fromLocal8Bit(argv[i + 1]);
        icons.push_back(gen::icon(size));
        if (!icons.back().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
            ok = false;
        }
        if (size > 256)
            icons.pop_back();
    }
    if (!icons.empty() && !gen::writeIco(out.filePath(QStringLiteral("wurlo.ico")), icons)) {
        std::fprintf(stderr, "cannot write wurlo.ico\n");
        ok = false;
    }

    // Bitmaps: all the installer's pages take.
    for (const auto &[file, picture] : {std::pair{"installer-header.bmp", gen::installerHeader()},
                                        std::pair{"installer-side.bmp", gen::installerSide()}})
        if (!picture.save(out.filePath(QLatin1String(file)), "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", file);
            ok = false;
        }

    const auto writeQrc = [&](const QString &name, const QStringList &files) {
        QByteArray qrc = QByteArray("<RCC>\n  <qresource prefix=\"") + wurlo::kResourcePrefix + "\">\n";
        for (const QString &file : files)
            qrc += "    <file>" + file.toUtf8() + "</file>\n";
        qrc += "  </qresource>\n</RCC>\n";
        write(out.filePath(name), qrc);
    };
    // A collection per scale, a block of the program's read-only data each:
    // the system maps a file's pages in neighbourhoods, and the drawings of
    // the scales a screen never shows stay out of memory only when nothing
    // the game reads lies beside them.
    writeQrc(QStringLiteral("assets.qrc"), resources[0]);
    for (int scale = 2; scale <= wurlo::art::kMaxScale; ++scale)
        writeQrc(QStringLiteral("assets-%1x.qrc").arg(scale), resources[scale - 1]);
    return ok ? 0 : 1;
}
