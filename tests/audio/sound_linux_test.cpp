// The sounds on Linux: FIFOs and folder names in raw bytes where the game
// looks for its files, ALSA's own library, no thread to spare, and devices
// that stall, which must never hold up the game, nor its end.

#include "sound_fixture.h"
#include "stalled_audio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wurlo;
using namespace wurlo::test;
using namespace std::chrono_literals;

namespace {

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

}  // namespace

TEST_F(SoundFiles, AFifoInPlaceOfTheFileIsNotRead)
{
    ASSERT_EQ(::mkfifo("fifo.wav", 0644), 0);
    EXPECT_FALSE(readPcmWav(QStringLiteral("fifo.wav"))) << "and the read did not block";
}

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

TEST_F(SoundPlayerTest, PlaysThroughTheSystemLibraryAndThenSleeps)
{
    // ALSA's file device: the samples it is given end up in out.raw.
    const QString out = dir.filePath(QStringLiteral("out.raw"));
    const std::string name = "file:'" + out.toStdString() + "',raw";
    if (!openSystemAudio(name.c_str()))
        GTEST_SKIP() << "libasound.so.2 is not installed";
    const QByteArray expected = bundled(SoundEvent::Eat);
    SoundPlayer player(soundFor, [&] { return openSystemAudio(name.c_str()); });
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
            SoundPlayer player(soundFor, [&] { return std::make_unique<FakeDevice>(&log, false); });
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
        player = std::make_unique<SoundPlayer>(soundFor, [pcm] { return openSystemAudio(pcm.c_str()); });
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
