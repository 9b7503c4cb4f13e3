// The sounds: which file each event plays, which files are played at all,
// and the player's promises: asking never waits, a sound asked for early is
// still heard, a new sound stops the old one, nothing runs in between, and
// a device that stalls never holds up the game, nor its end.

#include "ui/platform/audio/sound.h"
#include "ui/platform/audio/wav.h"
#include "../support/temp_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
// ALSA, FIFOs, thread limits and folder names in raw bytes: those tests are
// Linux's. Windows has its own for its sound output (tests/windows).
#ifndef _WIN32
#include "stalled_audio.h"
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace wurlo;
using namespace std::chrono_literals;

namespace {

// A WAV file from its parts; each test case breaks one of them.
struct WavParts {
    QByteArray riff = "RIFF", wave = "WAVE";
    quint16 format = 1, channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    qint64 byteRate = -1, blockAlign = -1;  // -1: consistent with the rest
    QByteArray extension;                   // after the 16 bytes every fmt has
    qint64 fmtSize = -1;                    // -1: all of it
    QByteArray before;                      // chunks between fmt and data
    QByteArray after;                       // chunks after the data
    QByteArray samples = QByteArray(400, '\x10');
    qint64 dataSize = -1;  // -1: the samples' size
    bool fmt = true, data = true, dataFirst = false;
};

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 size = -1)
{
    QByteArray c = id + le32(quint32(size < 0 ? body.size() : size)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

QByteArray wav(const WavParts &p)
{
    const quint16 align = quint16(p.blockAlign < 0 ? p.channels * p.bits / 8 : p.blockAlign);
    QByteArray fmt = le16(p.format) + le16(p.channels) + le32(p.rate)
                     + le32(quint32(p.byteRate < 0 ? p.rate * align : p.byteRate)) + le16(align) + le16(p.bits)
                     + p.extension;
    if (p.fmtSize >= 0)
        fmt = fmt.left(p.fmtSize);
    const QByteArray fmtChunk = p.fmt ? chunk("fmt ", fmt) : QByteArray();
    const QByteArray dataChunk = p.data ? chunk("data", p.samples, p.dataSize) : QByteArray();
    const QByteArray body =
        p.wave + (p.dataFirst ? dataChunk + fmtChunk : fmtChunk + p.before + dataChunk) + p.after;
    return p.riff + le32(quint32(body.size())) + body;
}

// The fmt extension of WAVE_FORMAT_EXTENSIBLE, with the sub-format's GUID.
QByteArray extensible(quint16 bits, const char *guidHex)
{
    return le16(22) + le16(bits) + le32(4) + QByteArray::fromHex(guidHex);
}
const char *const kPcmGuid = "0100000000001000800000aa00389b71";
const char *const kFloatGuid = "0300000000001000800000aa00389b71";

using wurlo::test::writeFile;

#ifndef _WIN32
// Switches between threads of this process other than the calling one: how
// often the player's thread (and anything it left behind) woke up.
long otherThreadsSwitches()
{
    long total = 0;
    const QString self = QString::number(gettid());
    QDirIterator it(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == self)
            continue;
        QFile status(it.filePath() + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                total += line.split(':').value(1).trimmed().toLong();
    }
    return total;
}
#endif

// Each test runs in a fresh current folder, where the game looks for sounds.
using wurlo::test::InTempDir;

class SoundFiles : public InTempDir {};
class SoundPlayerTest : public InTempDir {};

// A device that records what it is given. It opens only when `ready` is set
// and plays each sound until told to stop when `endless` is set.
struct FakeDevice : AudioDevice {
    struct Log {
        std::mutex m;
        std::condition_variable cv;
        std::vector<QByteArray> started, stopped, finished;
        template <typename Pred>
        bool waitFor(Pred p)
        {
            std::unique_lock l(m);
            return cv.wait_for(l, 10s, p);
        }
    };
    FakeDevice(Log *log, bool endless) : log(log), endless(endless) {}
    void play(const PcmSound &s, const StopWithin &stopWithin) override
    {
        {
            std::lock_guard l(log->m);
            log->started.push_back(s.samples);
        }
        log->cv.notify_all();
        const bool stopped = endless ? stopWithin(1h) : stopWithin(0ms);
        {
            std::lock_guard l(log->m);
            (stopped ? log->stopped : log->finished).push_back(s.samples);
        }
        log->cv.notify_all();
    }
    Log *log;
    bool endless;
};

QByteArray bundled(SoundEvent e)
{
    const std::optional<PcmSound> s = readPcmWav(QStringLiteral(":/assets/") + soundFileName(e));
    return s ? s->samples : QByteArray();
}

}  // namespace

TEST(SoundEvents, EachEventPlaysItsOwnBundledFile)
{
    const struct {
        SoundEvent event;
        const char *file;
    } cases[] = {{SoundEvent::Eat, "mampf.wav"}, {SoundEvent::Crash, "crash.wav"}, {SoundEvent::Record, "rekord.wav"}};
    QTemporaryDir empty;
    const QString old = QDir::currentPath();
    QDir::setCurrent(empty.path());
    std::vector<QByteArray> heard;
    for (const auto &c : cases) {
        EXPECT_EQ(soundFileName(c.event), QString::fromLatin1(c.file));
        const std::optional<PcmSound> s = soundFor(c.event);
        ASSERT_TRUE(s) << c.file << " is missing from the program or no plain PCM WAV";
        EXPECT_EQ(s->samples, bundled(c.event));
        heard.push_back(s->samples);
    }
    QDir::setCurrent(old);
    EXPECT_NE(heard[0], heard[1]);
    EXPECT_NE(heard[1], heard[2]);
    EXPECT_NE(heard[0], heard[2]);
}

TEST(PcmWav, PlaysPlainPcmAsPlayersFilesHoldItAndNothingElse)
{
    const auto with = [](auto change) {
        WavParts p;
        change(p);
        return wav(p);
    };
    const QByteArray good = wav({});
    const QByteArray streamed = with([](WavParts &p) { p.dataSize = 0xFFFFFFFF; });
    const QByteArray extensibleStereo =
        with([](WavParts &p) { p.format = 0xFFFE, p.channels = 2, p.extension = extensible(16, kPcmGuid); });
    const struct {
        const char *name;
        QByteArray file;
        int frames;  // -1: refused
    } cases[] = {
        {"mono 16 bit", good, 200},
        {"stereo 8 bit", with([](WavParts &p) { p.channels = 2, p.bits = 8; }), 200},
        {"odd-sized chunk before the data", with([](WavParts &p) { p.before = chunk("LIST", "abc"); }), 200},
        {"fmt after the data", with([](WavParts &p) { p.dataFirst = true; }), 200},
        {"trailing half frame dropped", with([](WavParts &p) { p.samples = QByteArray(401, 1); }), 200},
        // What other programs write and common players play.
        {"extensible holding PCM",
         with([](WavParts &p) { p.format = 0xFFFE, p.extension = extensible(16, kPcmGuid); }), 200},
        {"extensible stereo PCM", extensibleStereo, 100},
        {"byte rate off", with([](WavParts &p) { p.byteRate = 1; }), 200},
        {"streamed: data size 0", with([](WavParts &p) { p.dataSize = 0; }), 200},
        {"streamed: data size 0xFFFFFFFF", streamed, 200},
        {"streamed and cut inside a frame", streamed.left(streamed.size() - 3), 198},
        // Streamed data ends where a chunk that writers put after it begins.
        {"streamed, a LIST chunk after",
         with([](WavParts &p) { p.dataSize = 0, p.after = chunk("LIST", "INFOISFT\5\0\0\0Tool\0"); }), 200},
        {"streamed 0xFFFFFFFF, an id3 chunk after",
         with([](WavParts &p) { p.dataSize = 0xFFFFFFFF, p.after = chunk("id3 ", "ID3\4\0"); }), 200},
        {"streamed, fact and cue chunks after",
         with([](WavParts &p) { p.dataSize = 0, p.after = chunk("fact", le32(200)) + chunk("cue ", le32(0)); }), 200},
        {"streamed, the name LIST at an odd place in the samples",
         with([](WavParts &p) { p.dataSize = 0, p.samples.replace(101, 8, "LIST" + le32(2)); }), 200},
        {"streamed, the name LIST with a length beyond the end",
         with([](WavParts &p) { p.dataSize = 0, p.samples.replace(100, 8, "LIST" + le32(400)); }), 200},
        {"streamed, a LIST chunk in the samples",
         with([](WavParts &p) { p.dataSize = 0, p.samples.replace(100, 8, "LIST" + le32(2)); }), 50},
        {"data beyond the end", with([](WavParts &p) { p.dataSize = 401; }), 200},
        {"data claims 4 GiB", with([](WavParts &p) { p.dataSize = 0xFFFFFFF0; }), 200},
        {"file cut inside the data", good.left(good.size() - 10), 195},
        // Everything else stays refused.
        {"empty", {}, -1},
        {"RIFF and WAVE only", QByteArray("RIFF") + le32(4) + "WAVE", -1},
        {"header only: empty data", with([](WavParts &p) { p.samples.clear(); }), -1},
        {"header only: streamed", with([](WavParts &p) { p.samples.clear(), p.dataSize = 0xFFFFFFFF; }), -1},
        {"less than one frame", with([](WavParts &p) { p.channels = 2, p.samples = "\1\2"; }), -1},
        {"no data chunk", with([](WavParts &p) { p.data = false; }), -1},
        {"no fmt chunk", with([](WavParts &p) { p.fmt = false; }), -1},
        {"fmt only after streamed data", with([](WavParts &p) { p.dataFirst = true, p.dataSize = 0; }), -1},
        {"garbage", QByteArray("not a wave file at all, just text"), -1},
        {"not RIFF", with([](WavParts &p) { p.riff = "RIFX"; }), -1},
        {"not WAVE", with([](WavParts &p) { p.wave = "AVI "; }), -1},
        {"float samples", with([](WavParts &p) { p.format = 3, p.bits = 32; }), -1},
        {"compressed", with([](WavParts &p) { p.format = 2; }), -1},
        {"extensible holding floats",
         with([](WavParts &p) { p.format = 0xFFFE, p.bits = 32, p.extension = extensible(32, kFloatGuid); }), -1},
        {"extensible holding 16-bit floats",
         with([](WavParts &p) { p.format = 0xFFFE, p.extension = extensible(16, kFloatGuid); }), -1},
        {"extensible without its GUID",
         with([](WavParts &p) { p.format = 0xFFFE, p.extension = extensible(16, kPcmGuid), p.fmtSize = 24; }), -1},
        {"extensible 24-bit PCM",
         with([](WavParts &p) { p.format = 0xFFFE, p.bits = 24, p.extension = extensible(24, kPcmGuid); }), -1},
        {"24 bit", with([](WavParts &p) { p.bits = 24; }), -1},
        {"no channels", with([](WavParts &p) { p.channels = 0; }), -1},
        {"six channels", with([](WavParts &p) { p.channels = 6; }), -1},
        {"rate 0", with([](WavParts &p) { p.rate = 0; }), -1},
        {"rate 400 kHz", with([](WavParts &p) { p.rate = 400000; }), -1},
        {"block align off", with([](WavParts &p) { p.blockAlign = 4; }), -1},
        {"fmt cut short", with([](WavParts &p) { p.fmtSize = 14; }), -1},
        {"fmt beyond the end", good.left(30), -1},
    };
    for (const auto &c : cases) {
        const std::optional<PcmSound> s = parsePcmWav(c.file);
        EXPECT_EQ(s ? s->samples.size() / s->frameBytes() : -1, c.frames) << c.name;
        if (s) {
            EXPECT_EQ(s->samples.size() % s->frameBytes(), 0) << c.name;
            EXPECT_TRUE(c.file.contains(s->samples)) << c.name;
        }
    }
    const std::optional<PcmSound> s = parsePcmWav(good);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channels, 1);
    EXPECT_EQ(s->sampleRate, 22050);
    EXPECT_EQ(s->bitsPerSample, 16);
    EXPECT_EQ(s->samples, QByteArray(400, '\x10'));
    const std::optional<PcmSound> x = parsePcmWav(extensibleStereo);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->channels, 2);
    EXPECT_EQ(x->bitsPerSample, 16);
    EXPECT_EQ(x->samples, QByteArray(400, '\x10'));
}

TEST_F(SoundFiles, AFileBesideTheGameOverridesTheBundledSoundUnlessItIsBroken)
{
    const QByteArray mine = QByteArray(800, '\x22');
    WavParts p;
    p.samples = mine;
    writeFile(QStringLiteral("mampf.wav"), wav(p));
    writeFile(QStringLiteral("crash.wav"), "RIFF");
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("rekord.wav")));  // not a file: as if missing

    ASSERT_TRUE(soundFor(SoundEvent::Eat));
    EXPECT_EQ(soundFor(SoundEvent::Eat)->samples, mine);
    EXPECT_FALSE(soundFor(SoundEvent::Crash)) << "a broken file plays nothing, it is no reason for another sound";
    ASSERT_TRUE(soundFor(SoundEvent::Record));
    EXPECT_EQ(soundFor(SoundEvent::Record)->samples, bundled(SoundEvent::Record));
}

TEST_F(SoundFiles, OnlyBoundedRegularFilesAreRead)
{
    // Well-formed up to its size; sparse, so it costs no disk.
    const QByteArray header = wav({}).left(44);
    for (const qint64 size : {kMaxSoundFileSize + 1, qint64(1) << 30}) {
        QByteArray h = header;
        qToLittleEndian(quint32(size - 8), h.data() + 4);
        qToLittleEndian(quint32(size - 44), h.data() + 40);
        writeFile(QStringLiteral("huge.wav"), h);
        ASSERT_TRUE(QFile::resize(QStringLiteral("huge.wav"), size));
        EXPECT_FALSE(readPcmWav(QStringLiteral("huge.wav"))) << size;
    }
#ifndef _WIN32
    ASSERT_EQ(::mkfifo("fifo.wav", 0644), 0);
    EXPECT_FALSE(readPcmWav(QStringLiteral("fifo.wav"))) << "and the read did not block";
#endif
    EXPECT_FALSE(readPcmWav(QStringLiteral("missing.wav")));

    writeFile(QStringLiteral("fine.wav"), wav({}));
    EXPECT_TRUE(readPcmWav(QStringLiteral("fine.wav")));
}

#ifndef _WIN32
TEST_F(SoundFiles, AFifoSwappedInForTheFileNeverBlocksTheLookUp)
{
    // crash.wav and a FIFO trade places all the time while the sound is
    // looked up: whichever the look-up meets, it must not wait for a writer.
    WavParts p;
    p.samples = QByteArray(600, '\x33');
    writeFile(QStringLiteral("crash.wav"), wav(p));
    ASSERT_EQ(::mkfifo("other", 0644), 0);
    const auto swap = [] { return ::renameat2(AT_FDCWD, "crash.wav", AT_FDCWD, "other", RENAME_EXCHANGE); };
    if (swap() != 0)
        GTEST_SKIP() << "this file system cannot exchange two names in one step";
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done)
            swap();
    });
    std::atomic<int> local = 0, bundledOnes = 0, others = 0;
    auto lookUps = std::async(std::launch::async, [&] {
        const QByteArray bundledCrash = bundled(SoundEvent::Crash);
        const auto end = std::chrono::steady_clock::now() + 1s;
        while (std::chrono::steady_clock::now() < end) {
            const std::optional<PcmSound> s = soundFor(SoundEvent::Crash);
            ++(s && s->samples == p.samples ? local : s && s->samples == bundledCrash ? bundledOnes : others);
        }
    });
    const bool finished = lookUps.wait_for(10s) == std::future_status::ready;
    done = true;
    swapper.join();
    if (!finished) {
        // A look-up waits in open(): a writer comes and goes, which ends it.
        for (const char *name : {"crash.wav", "other"}) {
            struct stat st {};
            if (::stat(name, &st) == 0 && S_ISFIFO(st.st_mode))
                ::close(::open(name, O_RDWR | O_NONBLOCK));
        }
    }
    lookUps.wait();
    EXPECT_TRUE(finished) << "a look-up waited for the FIFO";
    EXPECT_GT(local, 0) << "the file was never found";
    EXPECT_GT(bundledOnes, 0) << "the FIFO was never met";
    EXPECT_EQ(others, 0) << "a look-up found neither the file nor the FIFO";
}

TEST_F(SoundFiles, AFileBesideTheGameIsFoundInAFolderWhoseNameIsNotUtf8)
{
    const char folder[] = "Kl\xe4nge\xff";  // Latin-1, and a byte UTF-8 never uses
    ASSERT_EQ(::mkdir(folder, 0755), 0);
    ASSERT_EQ(::chdir(folder), 0);
    WavParts p;
    p.samples = QByteArray(600, '\x44');
    writeFile(QStringLiteral("crash.wav"), wav(p));
    const std::optional<PcmSound> s = soundFor(SoundEvent::Crash);
    // Tidied by its own bytes: the temporary folder's removal would not find it.
    ::unlink("crash.wav");
    ASSERT_EQ(::chdir(".."), 0);
    ::rmdir(folder);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->samples, p.samples);
}

#endif

TEST_F(SoundPlayerTest, ASoundAskedForBeforeTheAudioLayerIsReadyIsPlayedWhenItIs)
{
    FakeDevice::Log log;
    std::promise<void> ready;
    std::shared_future<void> isReady = ready.get_future().share();
    std::atomic<bool> loaded = false;
    {
        SoundPlayer player([&]() -> std::unique_ptr<AudioDevice> {
            isReady.wait_for(10s);  // the deadline only keeps a broken player from hanging the test
            loaded = true;
            return std::make_unique<FakeDevice>(&log, false);
        });
        player.prepare();
        player.play(SoundEvent::Eat);
        EXPECT_FALSE(loaded) << "play() waited for the audio layer";
        ready.set_value();
        EXPECT_TRUE(log.waitFor([&] { return !log.finished.empty(); }));
    }
    EXPECT_EQ(log.finished, std::vector<QByteArray>{bundled(SoundEvent::Eat)});
}

TEST_F(SoundPlayerTest, ANewSoundStopsTheOneStillPlayingAndAskingNeverWaits)
{
    FakeDevice::Log log;
    {
        SoundPlayer player([&] { return std::make_unique<FakeDevice>(&log, true); });
        player.play(SoundEvent::Crash);
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 1; }));
        player.play(SoundEvent::Record);  // while the device is busy with the crash
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 2; }));
        EXPECT_EQ(log.stopped, std::vector<QByteArray>{bundled(SoundEvent::Crash)});
    }  // closing the game stops the last one
    EXPECT_EQ(log.started, (std::vector<QByteArray>{bundled(SoundEvent::Crash), bundled(SoundEvent::Record)}));
    EXPECT_EQ(log.stopped.size(), 2u);
    EXPECT_TRUE(log.finished.empty());
}

TEST_F(SoundPlayerTest, StopCutsTheSoundShortAndPlaysNothingUntilAsked)
{
    FakeDevice::Log log;
    {
        SoundPlayer player([&] { return std::make_unique<FakeDevice>(&log, true); });
        player.stop();  // before any thread: nothing to do, nothing started
        player.play(SoundEvent::Crash);
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 1; }));
        player.stop();
        ASSERT_TRUE(log.waitFor([&] { return log.stopped.size() == 1; })) << "still playing";
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(log.started.size(), 1u) << "something was played after the stop";
        player.play(SoundEvent::Eat);  // the next sound plays as ever
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 2; }));
    }
    EXPECT_EQ(log.started, (std::vector<QByteArray>{bundled(SoundEvent::Crash), bundled(SoundEvent::Eat)}));
}

#ifndef _WIN32
TEST_F(SoundPlayerTest, PlaysThroughTheSystemLibraryAndThenSleeps)
{
    // ALSA's file device: the samples it is given end up in out.raw.
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    const std::string name = "file:'" + out.toStdString() + "',raw";
    if (!openSystemAudio(name.c_str()))
        GTEST_SKIP() << "libasound.so.2 is not installed";
    const QByteArray expected = bundled(SoundEvent::Eat);
    SoundPlayer player([&] { return openSystemAudio(name.c_str()); });
    player.play(SoundEvent::Eat);
    QByteArray written;
    for (int i = 0; i < 1000 && written.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(10ms);
        QFile f(out);
        written = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    EXPECT_EQ(written, expected);

    // Done playing: the player's thread is asleep and stays so.
    std::this_thread::sleep_for(300ms);
    const long before = otherThreadsSwitches();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(otherThreadsSwitches(), before) << "something woke up while no sound played";
}

TEST_F(SoundPlayerTest, NoThreadForSoundIsSilenceNotAnError)
{
    // In a child, as an ordinary user at the limit of their processes: no
    // thread can be started. Exit codes tell the parent what happened.
    enum { kSilent, kCannotSwitchUser, kLimitNotHeld, kThrew, kNotHeardLater };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(kCannotSwitchUser);
        rlimit old{};
        ::getrlimit(RLIMIT_NPROC, &old);
        const rlimit none{0, old.rlim_max};
        ::setrlimit(RLIMIT_NPROC, &none);
        try {
            std::thread([] {}).join();
            ::_exit(kLimitNotHeld);
        } catch (const std::system_error &) {
        }
        FakeDevice::Log log;
        int result = kSilent;
        {
            SoundPlayer player([&] { return std::make_unique<FakeDevice>(&log, false); });
            try {
                player.prepare();
                player.play(SoundEvent::Eat);
            } catch (...) {
                ::_exit(kThrew);
            }
            // Threads can be started again: so can sounds.
            ::setrlimit(RLIMIT_NPROC, &old);
            player.play(SoundEvent::Crash);
            if (!log.waitFor([&] { return !log.finished.empty(); })
                || log.finished != std::vector<QByteArray>{bundled(SoundEvent::Crash)})
                result = kNotHeardLater;
        }
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    switch (WEXITSTATUS(status)) {
    case kCannotSwitchUser: GTEST_SKIP() << "cannot switch to the user nobody to be held by a process limit";
    case kLimitNotHeld: GTEST_SKIP() << "the process limit does not hold for this user";
    case kThrew: FAIL() << "prepare() or play() threw when no thread could be started";
    case kNotHeardLater: FAIL() << "no sound once threads could be started again";
    default: EXPECT_EQ(WEXITSTATUS(status), kSilent);
    }
}

namespace {

using wurlo::test::StalledAudio;
using wurlo::test::threadCount;

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Two seconds of crash sound, longer than any device's buffer; no two
// neighbouring frames alike, so a part of it is known for what it is.
QByteArray longSamples()
{
    QByteArray s(2 * 22050 * 2, 0);
    for (int i = 0; i < s.size(); ++i)
        s[i] = char(i * 7 + i / 256);
    return s;
}

// The player on ALSA devices that stall, each in its own way. Whatever the
// test leaves stalled is let go at the end, and the thread the player left
// behind with it must then end by itself, touching nothing of the player's.
class StalledDevice : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        audio = std::make_unique<StalledAudio>(dir.path().toStdString());
        qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(audio->config()));
        if (!openSystemAudio("null"))
            GTEST_SKIP() << "libasound.so.2 is not installed";
        crash.samples = longSamples();
        writeFile(QStringLiteral("crash.wav"), wav(crash));
        threadsBefore = threadCount();
    }
    void TearDown() override
    {
        letGo();
        player.reset();
        EXPECT_TRUE(waitUntil([&] { return threadCount() <= threadsBefore; }))
            << "a sound thread is still running after its device came back";
        qunsetenv("ALSA_CONFIG_PATH");
        InTempDir::TearDown();
    }

    void startPlayer(const std::string &pcm)
    {
        player = std::make_unique<SoundPlayer>([pcm] { return openSystemAudio(pcm.c_str()); });
    }

    // A FIFO that is open for reading but never read, of a single page.
    std::string unreadFifo()
    {
        const std::string path = dir.filePath(QStringLiteral("fifo")).toStdString();
        ::mkfifo(path.c_str(), 0600);
        fifo = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ::fcntl(fifo, F_SETPIPE_SZ, 4096);
        return path;
    }
    bool fifoFull() const
    {
        return stillAfter([&] {
            int queued = 0;
            return ::ioctl(fifo, FIONREAD, &queued) == 0 ? size_t(queued) : 0;
        });
    }

    // The stalling server has taken what it takes of the stream.
    bool serverStalled() const
    {
        return stillAfter([&] {
            const auto streams = audio->streams();
            return streams.empty() ? size_t(0) : streams.back().size();
        });
    }

    // Some bytes went out, and then no more.
    static bool stillAfter(const std::function<size_t()> &bytes)
    {
        const size_t before = bytes();
        std::this_thread::sleep_for(200ms);
        return before > 0 && bytes() == before;
    }

    // Closes the player as the game's end does, and says how long it took;
    // should it wait for the device, the device is let go after a while so
    // that the test can end.
    std::chrono::milliseconds close()
    {
        auto closing = std::async(std::launch::async, [&] {
            const auto start = std::chrono::steady_clock::now();
            player.reset();
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        });
        if (closing.wait_for(5s) != std::future_status::ready)
            letGo();
        return closing.get();
    }

    // Every device answers again; the FIFO is read until its writer leaves.
    void letGo()
    {
        audio->openGate();
        audio->closeServer();
        if (fifo >= 0)
            std::thread([fd = fifo] {
                char buffer[4096];
                ::fcntl(fd, F_SETFL, 0);
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
                ::close(fd);
            }).detach();
        fifo = -1;
    }

    std::unique_ptr<StalledAudio> audio;
    std::unique_ptr<SoundPlayer> player;
    WavParts crash;
    int fifo = -1;
    int threadsBefore = 0;
};

// The limit is far above the player's own wait (half a second): this is no
// timing test, it tells a player that waits for a stalled device (30 s, or
// for ever) from one that does not.
constexpr auto kClosesAtOnce = 2s;

}  // namespace

TEST_F(StalledDevice, ClosingNeverWaitsForAServerStalledMidSound)
{
    startPlayer("wurlo_stalled_stop");
    player->play(SoundEvent::Crash);
    ASSERT_TRUE(waitUntil([&] { return serverStalled(); }));
    EXPECT_LT(close(), kClosesAtOnce);
}

TEST_F(StalledDevice, ClosingNeverWaitsForAServerThatNeverAnswersTheOpen)
{
    if (!StalledAudio::pulsePluginInstalled())
        GTEST_SKIP() << "ALSA's PulseAudio plug-in (libasound2-plugins) is not installed";
    startPlayer("wurlo_unanswering");
    player->play(SoundEvent::Crash);
    ASSERT_TRUE(waitUntil([&] { return audio->serverKnockedAt(); }));
    std::this_thread::sleep_for(100ms);  // well inside the wait for an answer
    EXPECT_LT(close(), kClosesAtOnce);
}

TEST_F(StalledDevice, ClosingNeverWaitsForAFileNobodyReads)
{
    startPlayer("file:'" + unreadFifo() + "',raw");
    player->play(SoundEvent::Crash);
    ASSERT_TRUE(waitUntil([&] { return fifoFull(); }));
    EXPECT_LT(close(), kClosesAtOnce);
}

TEST_F(StalledDevice, ANewSoundCutsInWhileTheServerStalls)
{
    startPlayer("wurlo_stalled");
    player->play(SoundEvent::Crash);
    ASSERT_TRUE(waitUntil([&] { return serverStalled(); }));
    player->play(SoundEvent::Record);
    const bool cutIn = waitUntil([&] { return audio->streams().size() == 2 && serverStalled(); }, 5s);
    audio->openGate();
    EXPECT_TRUE(cutIn) << "the stalled crash sound kept the device";
    const auto streams = audio->streams();
    ASSERT_EQ(streams.size(), 2u);
    const QByteArray first = QByteArray::fromStdString(streams[0]), second = QByteArray::fromStdString(streams[1]);
    EXPECT_TRUE(crash.samples.startsWith(first) && first.size() < crash.samples.size()) << "the crash sound, cut";
    EXPECT_TRUE(bundled(SoundEvent::Record).startsWith(second)) << "then the record sound";
}
#endif
