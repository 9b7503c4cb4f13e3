// The sounds: which file each event plays, which files are played at all,
// and the player's promises: asking never waits, a sound asked for early is
// still heard, a new sound stops the old one, and nothing runs in between.

#include "ui/platform/audio/sound.h"
#include "ui/platform/audio/wav.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace wurlo;
using namespace std::chrono_literals;

namespace {

// A WAV file from its parts; each test case breaks one of them.
struct WavParts {
    // The defaults make a playable file: 400 sample bytes at 2 bytes a frame are 200 mono frames.
    // A test case that changes one field therefore fails or passes because of that field.
    QByteArray riff = "RIFF", wave = "WAVE";
    quint16 format = 1, channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    qint64 byteRate = -1, blockAlign = -1;  // -1: consistent with the rest
    quint32 fmtSize = 16;
    QByteArray before;  // chunks between fmt and data
    QByteArray samples = QByteArray(400, '\x10');
    qint64 dataSize = -1;  // -1: the samples' size
    bool fmt = true, data = true;
};

// Writes the bytes in file order whatever the machine's own order is: 22050, which is 0x5622,
// becomes 22 56 00 00.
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

// `size` changes only the length the chunk claims, never the bytes that follow, which is how a
// case lies about its data. An odd body gets a padding byte that the length does not count: "abc"
// claims 3 and takes up 4 bytes after the 8-byte chunk head.
QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 size = -1)
{
    QByteArray c = id + le32(quint32(size < 0 ? body.size() : size)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// The RIFF length counts everything after itself, the WAVE tag included. With the defaults that is
// 4 + 24 + 408 = 436, so the file has 444 bytes and its samples start at offset 44.
QByteArray wav(const WavParts &p)
{
    // For 16-bit mono this is 1 * 16 / 8 = 2, and the byte rate follows as 22050 * 2 = 44100. A
    // block align set by a case also goes into the byte rate, so with 4 the two still agree and
    // only the mismatch with channels and bits is left to find.
    const quint16 align = quint16(p.blockAlign < 0 ? p.channels * p.bits / 8 : p.blockAlign);
    QByteArray fmt = le16(p.format) + le16(p.channels) + le32(p.rate)
                     + le32(quint32(p.byteRate < 0 ? p.rate * align : p.byteRate)) + le16(align) + le16(p.bits);
    // Can only shorten: 16 keeps the whole chunk, while 14 cuts off the bits per sample.
    fmt = fmt.left(p.fmtSize);
    QByteArray body = p.wave;
    if (p.fmt)
        body += chunk("fmt ", fmt);
    body += p.before;
    if (p.data)
        body += chunk("data", p.samples, p.dataSize);
    return p.riff + le32(quint32(body.size())) + body;
}

// A failed ASSERT leaves this helper, not the test that called it; the test is marked as failed
// but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

#ifndef _WIN32
// Switches between threads of this process other than the calling one: how
// often the player's thread (and anything it left behind) woke up.
long otherThreadsSwitches()
{
    long total = 0;
    // The directories in /proc/self/task are named by kernel thread id, which is what `gettid`
    // returns.
    const QString self = QString::number(gettid());
    QDirIterator it(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == self)
            continue;
        QFile status(it.filePath() + QStringLiteral("/status"));
        // A thread can end between being listed and being opened; it then counts for nothing.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        // The text matches two lines of the status file, the voluntary and the involuntary
        // switches, and both are added up.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                total += line.split(':').value(1).trimmed().toLong();
    }
    return total;
}
#endif

// Runs the test in a fresh current directory, where the game looks for sounds.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        old = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // Leaves the folder before `dir` deletes it, which happens when the fixture is destroyed after
    // this.
    void TearDown() override { QDir::setCurrent(old); }
    QTemporaryDir dir;
    QString old;
};

class SoundFiles : public InTempDir {};
class SoundPlayerTest : public InTempDir {};

// A device that records what it is given. It opens only when `ready` is set
// and plays each sound until told to stop when `endless` is set.
struct FakeDevice : AudioDevice {
    // Belongs to the test, because the player owns the device and destroys it while the test still
    // wants to read the record. The player's thread writes here and the test's thread reads, hence
    // the mutex.
    struct Log {
        std::mutex m;
        std::condition_variable cv;
        std::vector<QByteArray> started, stopped, finished;
        // Checks the predicate with the mutex held, so it may read the lists directly and must not
        // lock again. It gives false after ten seconds, so a player that never gets there fails
        // the test and does not hang it.
        template <typename Pred>
        bool waitFor(Pred p)
        {
            std::unique_lock l(m);
            return cv.wait_for(l, 10s, p);
        }
    };
    FakeDevice(Log *log, bool endless) : log(log), endless(endless) {}
    // The mutex is held only while a list is changed. Were it held across `stopWithin`, a test
    // could not see that a sound had started while it is still playing.
    void play(const PcmSound &s, const StopWithin &stopWithin) override
    {
        {
            std::lock_guard l(log->m);
            log->started.push_back(s.samples);
        }
        log->cv.notify_all();
        // An endless sound waits up to an hour to be told to stop, far beyond any test's deadline;
        // the other kind asks once without waiting and counts as finished.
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

// Reads straight from the program's resources, so a file in the current folder cannot change what
// the tests compare with. It is empty if the sound cannot be read.
QByteArray bundled(SoundEvent e)
{
    const std::optional<PcmSound> s = readPcmWav(QStringLiteral(":/assets/") + soundFileName(e));
    return s ? s->samples : QByteArray();
}

}  // namespace

// Runs in an empty folder, since a file beside the game would take the place of the bundled one.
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
    // Comparing all three pairs shows that no sound was bundled twice under different names.
    EXPECT_NE(heard[0], heard[1]);
    EXPECT_NE(heard[1], heard[2]);
    EXPECT_NE(heard[0], heard[2]);
}

TEST(PcmWav, PlaysOnlyWellFormedPcm)
{
    // Starts from fresh default parts for every case, so no change carries over to the next.
    const auto with = [](auto change) {
        WavParts p;
        change(p);
        return wav(p);
    };
    const QByteArray good = wav({});
    // The borders lie close together. 401 bytes of samples at 2 bytes a frame are cut to 400, yet
    // 400 bytes that claim to be 401 are refused. Two bytes are less than one frame of 16-bit
    // stereo, which takes 4. The claim of 0xFFFFFFF0 lies so near the top of 32 bits that adding
    // an offset in that width would wrap round to a small number.
    const struct {
        const char *name;
        QByteArray file;
        bool playable;
    } cases[] = {
        {"mono 16 bit", good, true},
        {"stereo 8 bit", with([](WavParts &p) { p.channels = 2, p.bits = 8; }), true},
        {"odd-sized chunk before the data", with([](WavParts &p) { p.before = chunk("LIST", "abc"); }), true},
        {"trailing half frame dropped", with([](WavParts &p) { p.samples = QByteArray(401, 1); }), true},
        {"empty", {}, false},
        {"RIFF and WAVE only", QByteArray("RIFF") + le32(4) + "WAVE", false},
        {"header only: empty data", with([](WavParts &p) { p.samples.clear(); }), false},
        {"less than one frame", with([](WavParts &p) { p.channels = 2, p.samples = "\1\2"; }), false},
        {"no data chunk", with([](WavParts &p) { p.data = false; }), false},
        {"no fmt chunk", with([](WavParts &p) { p.fmt = false; }), false},
        {"garbage", QByteArray("not a wave file at all, just text"), false},
        {"not RIFF", with([](WavParts &p) { p.riff = "RIFX"; }), false},
        {"not WAVE", with([](WavParts &p) { p.wave = "AVI "; }), false},
        {"float samples", with([](WavParts &p) { p.format = 3, p.bits = 32; }), false},
        {"compressed", with([](WavParts &p) { p.format = 2; }), false},
        {"24 bit", with([](WavParts &p) { p.bits = 24; }), false},
        {"no channels", with([](WavParts &p) { p.channels = 0; }), false},
        {"six channels", with([](WavParts &p) { p.channels = 6; }), false},
        {"rate 0", with([](WavParts &p) { p.rate = 0; }), false},
        {"block align off", with([](WavParts &p) { p.blockAlign = 4; }), false},
        {"byte rate off", with([](WavParts &p) { p.byteRate = 1; }), false},
        {"fmt cut short", with([](WavParts &p) { p.fmtSize = 14; }), false},
        {"data beyond the end", with([](WavParts &p) { p.dataSize = 401; }), false},
        {"data claims 4 GiB", with([](WavParts &p) { p.dataSize = 0xFFFFFFF0; }), false},
        {"file cut inside the data", good.left(good.size() - 10), false},
    };
    for (const auto &c : cases) {
        const std::optional<PcmSound> s = parsePcmWav(c.file);
        EXPECT_EQ(s.has_value(), c.playable) << c.name;
        if (s) {
            EXPECT_FALSE(s->samples.isEmpty()) << c.name;
            EXPECT_EQ(s->samples.size() % s->frameBytes(), 0) << c.name;
        }
    }
    const std::optional<PcmSound> s = parsePcmWav(good);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channels, 1);
    EXPECT_EQ(s->sampleRate, 22050);
    EXPECT_EQ(s->bitsPerSample, 16);
    EXPECT_EQ(s->samples, QByteArray(400, '\x10'));
}

// Three different outcomes: a good file wins, a broken one silences its event, and a folder of
// that name counts as no file, so the bundled sound plays.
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
    // The first size is the smallest one over the limit, the second a full GiB.
    for (const qint64 size : {kMaxSoundFileSize + 1, qint64(1) << 30}) {
        QByteArray h = header;
        // Offset 4 holds the RIFF length and offset 40 the data length. Both are made to fit the
        // enlarged file, so the size limit is left as the reason to refuse it.
        qToLittleEndian(quint32(size - 8), h.data() + 4);
        qToLittleEndian(quint32(size - 44), h.data() + 40);
        writeFile(QStringLiteral("huge.wav"), h);
        ASSERT_TRUE(QFile::resize(QStringLiteral("huge.wav"), size));
        EXPECT_FALSE(readPcmWav(QStringLiteral("huge.wav"))) << size;
    }
#ifndef _WIN32
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and here
    // nobody does; a reader that did not check the file type first would hang.
    ASSERT_EQ(::mkfifo("fifo.wav", 0644), 0);
    EXPECT_FALSE(readPcmWav(QStringLiteral("fifo.wav"))) << "and the read did not block";
#endif
    EXPECT_FALSE(readPcmWav(QStringLiteral("missing.wav")));

    // The counter-check: a reader that refused everything would pass all the lines above.
    writeFile(QStringLiteral("fine.wav"), wav({}));
    EXPECT_TRUE(readPcmWav(QStringLiteral("fine.wav")));
}

// The device's maker blocks until the promise is kept, which stands for an audio library that is
// slow to load. `play` has to return before that and its request has to be kept until the device
// exists.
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
        // Holds because the promise is still open here: `loaded` turns true only after it is kept
        // or after ten seconds.
        EXPECT_FALSE(loaded) << "play() waited for the audio layer";
        ready.set_value();
        EXPECT_TRUE(log.waitFor([&] { return !log.finished.empty(); }));
    }
    // Read without the lock, as the player is already destroyed and its device can no longer
    // write.
    EXPECT_EQ(log.finished, std::vector<QByteArray>{bundled(SoundEvent::Eat)});
}

TEST_F(SoundPlayerTest, ANewSoundStopsTheOneStillPlayingAndAskingNeverWaits)
{
    FakeDevice::Log log;
    {
        SoundPlayer player([&] { return std::make_unique<FakeDevice>(&log, true); });
        player.play(SoundEvent::Crash);
        // Without this wait the second request could arrive before the first sound had started,
        // and there would be nothing to stop.
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 1; }));
        player.play(SoundEvent::Record);  // while the device is busy with the crash
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 2; }));
        // The device notes a stop before it returns from `play`, so once the second sound has
        // started, the first is already in this list.
        EXPECT_EQ(log.stopped, std::vector<QByteArray>{bundled(SoundEvent::Crash)});
    }  // closing the game stops the last one
    EXPECT_EQ(log.started, (std::vector<QByteArray>{bundled(SoundEvent::Crash), bundled(SoundEvent::Record)}));
    EXPECT_EQ(log.stopped.size(), 2u);
    EXPECT_TRUE(log.finished.empty());
}

#ifndef _WIN32
// ALSA's own device; Windows has its own test of the PlaySoundW device.
TEST_F(SoundPlayerTest, PlaysThroughTheSystemLibraryAndThenSleeps)
{
    // ALSA's file device: the samples it is given end up in out.raw.
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    const std::string name = "file:'" + out.toStdString() + "',raw";
    // No device means that the library is not there, which is skipped and not counted as a
    // failure.
    if (!openSystemAudio(name.c_str()))
        GTEST_SKIP() << "libasound.so.2 is not installed";
    const QByteArray expected = bundled(SoundEvent::Eat);
    SoundPlayer player([&] { return openSystemAudio(name.c_str()); });
    player.play(SoundEvent::Eat);
    QByteArray written;
    // Looks at the growing file every 10 ms, for about 10 seconds at most. Until the file exists,
    // `written` stays empty.
    for (int i = 0; i < 1000 && written.size() < expected.size(); ++i) {
        std::this_thread::sleep_for(10ms);
        QFile f(out);
        written = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    EXPECT_EQ(written, expected);

    // Done playing: the player's thread is asleep and stays so.
    std::this_thread::sleep_for(300ms);
    // The 300 ms before this let the player finish its work after the last sample. From here on a
    // single wake-up of any other thread changes the sum and fails the test, so a player that
    // polls is caught even if it polls seldom.
    const long before = otherThreadsSwitches();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(otherThreadsSwitches(), before) << "something woke up while no sound played";
}
#endif
