// wurlo_assetgen OUTDIR: draws the faceplate, logos and icons and
// synthesises the sounds into OUTDIR.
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
    auto save = [&](const QImage &img, const char *name) {
        if (!img.save(out.filePath(QString::fromLatin1(name)), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", name);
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
    save(gen::logo(false), "logo.png");
    save(gen::logo(true), "logo_crash.png");
    save(gen::icon(), "icon.png");
    save(gen::checkMark(), "check.png");
    wav(gen::mampfSound(), "mampf.wav");
    wav(gen::crashSound(), "crash.wav");
    wav(gen::rekordSound(), "rekord.wav");
    return ok ? 0 : 1;
}
