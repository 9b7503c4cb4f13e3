// wurlo_assetgen OUTDIR: draws the faceplate, logos and icons and
// synthesises the sounds into OUTDIR. Pictures the game shows come at 1x and,
// named @2x, drawn again at twice the size for high-dpi screens; the program
// icon also comes at the sizes of the desktop's icon theme (icon-N.png), and
// all of them in one Windows icon file (wurlo.ico).
#include "assetgen.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    auto save = [&](const QImage &img, const QString &name) {
        if (!img.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            ok = false;
        }
    };
    auto wav = [&](const std::vector<std::int16_t> &s, const char *name) {
        if (!gen::writeWav(out.filePath(QString::fromLatin1(name)), s)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            ok = false;
        }
    };

    save(gen::faceplate(), "faceplate.png");
    save(gen::faceplate(2), "faceplate@2x.png");
    save(gen::logo(false), "logo.png");
    save(gen::logo(false, 2), "logo@2x.png");
    save(gen::logo(true), "logo_crash.png");
    save(gen::logo(true, 2), "logo_crash@2x.png");
    save(gen::icon(32), "icon.png");
    save(gen::icon(64), "icon@2x.png");
    save(gen::checkMark(), "check.png");
    save(gen::checkMark(2), "check@2x.png");
    std::vector<QImage> icons;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icons.push_back(gen::icon(size));
        save(icons.back(), QStringLiteral("icon-%1.png").arg(size));
    }
    if (!gen::writeIco(out.filePath(QStringLiteral("wurlo.ico")), icons)) {
        std::fprintf(stderr, "cannot write wurlo.ico\n");
        ok = false;
    }
    wav(gen::mampfSound(), "mampf.wav");
    wav(gen::crashSound(), "crash.wav");
    wav(gen::rekordSound(), "rekord.wav");
    return ok ? 0 : 1;
}
