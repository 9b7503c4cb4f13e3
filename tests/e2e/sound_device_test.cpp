// The sound, end to end: a broken sound file beside the game plays nothing
// and a sound server that stalls never holds up the game's end.

#include "game_fixture.h"

using namespace e2e;
using namespace wurlo;

namespace {

// A crash.wav beside the game that no audio layer should ever be given: the
// header-only file is a recording cut off after its header.
struct BrokenSound {
    const char *name;
    QByteArray bytes;
    qint64 size;  // the file is then extended (sparsely) to this size
};

void PrintTo(const BrokenSound &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray wavHeader(quint32 dataSize)
{
    QByteArray h("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0", 44);
    qToLittleEndian(quint32(36 + dataSize), h.data() + 4);
    qToLittleEndian(dataSize, h.data() + 40);
    return h;
}

// Reads a field such as VmHWM (kB) of the game's /proc status.
long procStatusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

class BrokenSoundFile : public Game, public ::testing::WithParamInterface<BrokenSound> {};

}  // namespace

// The crash sound is asked for, its file is unplayable: silence, no memory
// spent on it, and the game still ends at once when its window is closed.
TEST_P(BrokenSoundFile, PlaysNothingAndTheGameEndsPromptly)
{
    const BrokenSound &c = GetParam();
    {
        QFile f(x.dir() + QStringLiteral("/crash.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        ASSERT_TRUE(f.resize(std::max<qint64>(c.size, c.bytes.size())));
    }
    // No hesitation: straight on into the right wall, a second after the start.
    const unsigned long win = openGame("0\r\n125\r\n0\r\n327\r\n167\r\n");
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game ended at the wall";
    QThread::msleep(300);  // time for a wrongly loaded sound to fill memory
    const long peakKb = procStatusKb(x.gamePid(), "VmHWM:");
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 100 * 1024) << "the sound file was read into memory";
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    x.requestClose(win);
    EXPECT_EQ(x.waitForExit(1000), 0) << "the game did not end within a second of its window closing";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSoundFile,
                         ::testing::Values(BrokenSound{"Empty", {}, 0}, BrokenSound{"HeaderOnly", wavHeader(100000), 0},
                                           BrokenSound{"Garbage", QByteArray("RIFF\x20\0\0\0WAVE and then only words"), 0},
                                           BrokenSound{"Huge", wavHeader(quint32((1 << 30) - 44)), qint64(1) << 30}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// ALSA's default device is a sound server that stalls: in the middle of the
// crash sound (and stopping waits for it too), or before any sound, never
// answering the open.
class StalledSoundServer : public Game, public ::testing::WithParamInterface<const char *> {};

}  // namespace

TEST_P(StalledSoundServer, TheRedKeyStillEndsTheGameAtOnce)
{
    const std::string device = GetParam();
    if (device == "wurlo_unanswering" && !test::StalledAudio::pulsePluginInstalled())
        GTEST_SKIP() << "ALSA's PulseAudio plug-in (libasound2-plugins) is not installed";
    test::StalledAudio audio(x.dir().toStdString(), device);
    {
        // Two seconds of sound, longer than the server's buffer.
        QFile f(x.dir() + QStringLiteral("/crash.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray samples(88200, '\x40');
        ASSERT_EQ(f.write(wavHeader(quint32(samples.size())) + samples), 44 + samples.size());
    }
    QFile ini(x.dir() + QStringLiteral("/wurlo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("0\r\n125\r\n0\r\n327\r\n167\r\n");  // straight on into the wall
    ini.close();
    ASSERT_TRUE(x.startCommand(QStringLiteral("'" WURLO_BINARY "'"), x.dir(), [&](QProcessEnvironment &env) {
        env.insert(QStringLiteral("ALSA_CONFIG_PATH"), QString::fromStdString(audio.config()));
    }));
    const unsigned long win = openWindows();
    ASSERT_NE(win, 0u);
    x.focus(win);
    x.key(QStringLiteral("Return"));
    const unsigned long crash = x.findWindow(QStringLiteral("Hoppla!"), kWait);
    ASSERT_NE(crash, 0u) << "the game ended at the wall";
    const bool stalled = XSession::waitFor(
        [&] {
            if (device == "wurlo_unanswering")
                return audio.serverKnockedAt();
            const auto streams = audio.streams();
            return !streams.empty() && !streams.back().empty();
        },
        kWait);
    ASSERT_TRUE(stalled) << "the crash sound never reached the server";
    QThread::msleep(200);
    x.focus(crash);
    x.key(QStringLiteral("Return"));
    EXPECT_TRUE(XSession::waitFor([&] { return x.findWindow(QStringLiteral("Hoppla!"), 0) == 0; }, kWait));
    const QPoint redKey = x.geometry(win).topLeft() + faceplate::kRedKey.center();
    x.mouseMove(redKey);
    x.mouseDown();
    x.mouseUp();
    const int status = x.waitForExit(2000);
    audio.openGate();
    audio.closeServer();
    EXPECT_EQ(status, 0) << "the game did not end within two seconds of the red key";
}

INSTANTIATE_TEST_SUITE_P(Devices, StalledSoundServer, ::testing::Values("wurlo_stalled_stop", "wurlo_unanswering"),
                         [](const auto &info) {
                             return std::string(info.param) == "wurlo_unanswering" ? "NeverAnswering" : "StallingMidSound";
                         });
