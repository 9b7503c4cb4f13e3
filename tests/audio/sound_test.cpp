// The sounds: which file each event plays, which files are played at all,
// and the player's promises: asking never waits, a sound asked for early is
// still heard, a new sound stops the old one, nothing runs in between. What
// only Linux has (ALSA, FIFOs, thread limits, folder names in raw bytes, a
// device that stalls) is in sound_linux_test.cpp; Windows's own output in
// sound_windows_test.cpp.

#include "sound_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace wurlo;
using namespace wurlo::test;
using namespace std::chrono_literals;

// Three layers are checked here, from the inside out: parsePcmWav() on WAV files built in memory,
// then soundFor() and readPcmWav() on files in the working directory, then SoundPlayer driving a
// fake device. soundFor() joins them: it turns an event into checked samples, and the player tests
// hand it to the player as its source of sounds. The player tests share a log between the test and
// the fake device, wait on it for what should happen, and make their last checks once the player
// has been destroyed.
TEST(SoundEvents, EachEventPlaysItsOwnBundledFile)
{
    const struct {
        SoundEvent event;
        const char *file;
    } cases[] = {{SoundEvent::Eat, "mampf.wav"}, {SoundEvent::Crash, "crash.wav"}, {SoundEvent::Record, "rekord.wav"}};
    // soundFor() prefers a file in the working directory, so the test moves to an empty one; a
    // stray mampf.wav would otherwise be compared with the bundled bytes.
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
    // Goes back before the temporary directory is removed at the end of the scope, as Windows does
    // not delete a directory that is some process's working directory.
    QDir::setCurrent(old);
    // The loop would pass even if the same recording were bundled under two names, so the three
    // sounds are compared pairwise. The indexes are valid because the ASSERT in the loop leaves
    // the test when a sound is missing.
    EXPECT_NE(heard[0], heard[1]);
    EXPECT_NE(heard[1], heard[2]);
    EXPECT_NE(heard[0], heard[2]);
}

TEST(PcmWav, PlaysPlainPcmAsPlayersFilesHoldItAndNothingElse)
{
    // Builds a file from a fresh set of default parts with one change applied, so a case differs
    // from the good file just in what its lambda sets and no case affects another.
    const auto with = [](auto change) {
        WavParts p;
        change(p);
        return wav(p);
    };
    const QByteArray good = wav({});
    // The size field is overridden while the 400 sample bytes stay as they are, as in a file whose
    // writer could not go back and fill in the length.
    const QByteArray streamed = with([](WavParts &p) { p.dataSize = 0xFFFFFFFF; });
    const QByteArray extensibleStereo =
        with([](WavParts &p) { p.format = 0xFFFE, p.channels = 2, p.extension = extensible(16, kPcmGuid); });
    const struct {
        const char *name;
        QByteArray file;
        // Counted in frames, not bytes: the default 400 bytes are 200 frames in mono 16 bit (2
        // bytes each) but 100 in stereo 16 bit (4 bytes each). Cutting 3 bytes off leaves 397,
        // which is 198 whole frames and one byte dropped. A LIST chunk accepted at byte 100 of the
        // samples ends them there, at 50 frames.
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
    // A refused file counts as -1, so one comparison covers both kinds of case and a file accepted
    // with no frames would still differ from a refusal.
    for (const auto &c : cases) {
        const std::optional<PcmSound> s = parsePcmWav(c.file);
        EXPECT_EQ(s ? s->samples.size() / s->frameBytes() : -1, c.frames) << c.name;
        if (s) {
            // A device is handed whole frames, so a cut or odd-sized file has to be trimmed to a
            // multiple of the frame size.
            EXPECT_EQ(s->samples.size() % s->frameBytes(), 0) << c.name;
            // The samples must be one unbroken run of the file's own bytes: nothing converted,
            // padded or joined together.
            EXPECT_TRUE(c.file.contains(s->samples)) << c.name;
        }
    }
    // The table compares frame counts, which a wrong rate or swapped fields could still satisfy,
    // so the format fields and the exact samples are checked on two of the files.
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
    // Length and fill differ from the fixture's default samples, so a match can come from no other
    // file written here.
    const QByteArray mine = QByteArray(800, '\x22');
    WavParts p;
    p.samples = mine;
    writeFile(QStringLiteral("mampf.wav"), wav(p));
    writeFile(QStringLiteral("crash.wav"), "RIFF");
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("rekord.wav")));  // not a file: as if missing

    // The three events cover the three outcomes: a good file wins, a broken one silences its
    // event, and a name that is no regular file falls back to the bundled sound. The ASSERTs come
    // first because the optional is dereferenced right after.
    ASSERT_TRUE(soundFor(SoundEvent::Eat));
    EXPECT_EQ(soundFor(SoundEvent::Eat)->samples, mine);
    EXPECT_FALSE(soundFor(SoundEvent::Crash)) << "a broken file plays nothing, it is no reason for another sound";
    ASSERT_TRUE(soundFor(SoundEvent::Record));
    EXPECT_EQ(soundFor(SoundEvent::Record)->samples, bundled(SoundEvent::Record));
}

TEST_F(SoundFiles, EachSoundIsReadOnceAndAPlayersFileAgainOnceItHasChanged)
{
    // Kept: the same samples in memory as the last time, not read again.
    const std::optional<PcmSound> first = soundFor(SoundEvent::Crash), again = soundFor(SoundEvent::Crash);
    ASSERT_TRUE(first && again);
    // Compares addresses, since equal contents would also pass after a second read. QByteArray
    // copies share one buffer, and first keeps that buffer alive, so a newly read sound could not
    // turn up at the same address.
    EXPECT_EQ(again->samples.constData(), first->samples.constData()) << "the bundled sound was read again";

    const auto samples = [](int size, char c) { return QByteArray(size, c); };
    // Writes a valid WAV file and sets its time of change back by secondsAgo; a smaller number
    // therefore means a newer file.
    const auto put = [](const QString &name, const QByteArray &s, int secondsAgo) {
        WavParts p;
        p.samples = s;
        writeFile(name, wav(p));
        QFile f(name);
        // The time of change set by hand: one write after another may fall
        // into the same tick of the file system's clock.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    };
    const QString mine = QStringLiteral("crash.wav");
    // b, c and d have the same length on purpose, so replacing one by another cannot be noticed by
    // size.
    const QByteArray a = samples(400, 'a'), b = samples(600, 'b'), c = samples(600, 'c'), d = samples(600, 'd');
    // The steps build on one another and must stay in this order: each starts from the file the
    // one before left behind. The ages fall from 100 to 90 to 80 seconds, so a rewritten file is
    // newer than the one it replaces.
    const struct {
        const char *step;
        std::function<void()> change;
        QByteArray heard;  // empty: nothing plays
        // When false, just the contents are checked; a new buffer is not demanded.
        bool kept;         // the very samples of the step before
    } steps[] = {
        {"a file put beside the game", [&] { put(mine, a, 100); }, a, false},
        {"unchanged", [] {}, a, true},
        {"written anew, another size", [&] { put(mine, b, 90); }, b, false},
        {"written anew, the same size", [&] { put(mine, c, 80); }, c, false},
        {"another file moved to its name, the same size and time",
         [&] {
             // The file is completed under another name and then renamed over the old one.
             // std::filesystem::rename replaces an existing target, which QFile::rename refuses to
             // do.
             put(QStringLiteral("new.wav"), d, 80);
             std::filesystem::rename("new.wav", "crash.wav");
         },
         d, false},
        {"unchanged again", [] {}, d, true},
        {"broken", [&] { writeFile(mine, "RIFF"); }, {}, false},
        {"removed", [&] { QFile::remove(mine); }, first->samples, false},
        {"put back", [&] { put(mine, a, 70); }, a, false},
    };
    std::optional<PcmSound> before;
    for (const auto &s : steps) {
        s.change();
        const std::optional<PcmSound> now = soundFor(SoundEvent::Crash);
        // No sound is mapped to an empty array, which cannot be mistaken for a real result because
        // the parser refuses files without samples.
        EXPECT_EQ(now ? now->samples : QByteArray(), s.heard) << s.step;
        if (s.kept && before && now) {
            EXPECT_EQ(now->samples.constData(), before->samples.constData()) << s.step << ": read again";
        }
        // Holding the last result also keeps its buffer allocated, so the address comparison in
        // the next step cannot match by chance.
        before = now;
    }
}

TEST_F(SoundFiles, OnlyBoundedRegularFilesAreRead)
{
    // Well-formed up to its size; sparse, so it costs no disk.
    const QByteArray header = wav({}).left(44);
    // One byte over the limit checks the bound itself, 1 GiB a file far beyond it.
    for (const qint64 size : {kMaxSoundFileSize + 1, qint64(1) << 30}) {
        QByteArray h = header;
        // Both length fields are made to agree with the final size, so that size is the one reason
        // left to refuse the file. For 1 GiB, 1073741824 bytes, the data chunk claims 1073741780.
        qToLittleEndian(quint32(size - 8), h.data() + 4);
        qToLittleEndian(quint32(size - 44), h.data() + 40);
        writeFile(QStringLiteral("huge.wav"), h);
        ASSERT_TRUE(QFile::resize(QStringLiteral("huge.wav"), size));
        EXPECT_FALSE(readPcmWav(QStringLiteral("huge.wav"))) << size;
    }
    EXPECT_FALSE(readPcmWav(QStringLiteral("missing.wav")));

    // The counterpart: a small file read in the same way is accepted, so the refusals above do not
    // come from readPcmWav() failing on everything.
    writeFile(QStringLiteral("fine.wav"), wav({}));
    EXPECT_TRUE(readPcmWav(QStringLiteral("fine.wav")));
}


TEST_F(SoundPlayerTest, ASoundAskedForBeforeTheAudioLayerIsReadyIsPlayedWhenItIs)
{
    // Declared before the player, here and in the tests below, because the fake device keeps a
    // pointer to it and must be gone first.
    FakeDevice::Log log;
    std::promise<void> ready;
    std::shared_future<void> isReady = ready.get_future().share();
    // Atomic because the function that opens the device sets it on another thread while the test
    // reads it.
    std::atomic<bool> loaded = false;
    {
        SoundPlayer player(soundFor, [&]() -> std::unique_ptr<AudioDevice> {
            isReady.wait_for(10s);  // the deadline only keeps a broken player from hanging the test
            loaded = true;
            return std::make_unique<FakeDevice>(&log, false);
        });
        player.prepare();
        player.play(SoundEvent::Eat);
        // Had play() opened the device itself, it would have sat out the 10 seconds and loaded
        // would be true by now. The check must come before ready is fulfilled, or a quick thread
        // could set the flag first.
        EXPECT_FALSE(loaded) << "play() waited for the audio layer";
        ready.set_value();
        // Waits inside the scope, since destroying the player could cut the sound off before it is
        // finished.
        EXPECT_TRUE(log.waitFor([&] { return !log.finished.empty(); }));
    }
    EXPECT_EQ(log.finished, std::vector<QByteArray>{bundled(SoundEvent::Eat)});
}

TEST_F(SoundPlayerTest, ANewSoundStopsTheOneStillPlayingAndAskingNeverWaits)
{
    FakeDevice::Log log;
    {
        // With true the fake stays busy with a sound until it is told to stop, so the crash cannot
        // end by itself before the record sound is asked for.
        SoundPlayer player(soundFor, [&] { return std::make_unique<FakeDevice>(&log, true); });
        player.play(SoundEvent::Crash);
        // Without this wait the second request could replace the first before the device saw it,
        // and there would be no playing sound to stop.
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 1; }));
        player.play(SoundEvent::Record);  // while the device is busy with the crash
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 2; }));
        // By the time the second sound has started, the first must already be stopped, and nothing
        // else.
        EXPECT_EQ(log.stopped, std::vector<QByteArray>{bundled(SoundEvent::Crash)});
    }  // closing the game stops the last one
    EXPECT_EQ(log.started, (std::vector<QByteArray>{bundled(SoundEvent::Crash), bundled(SoundEvent::Record)}));
    EXPECT_EQ(log.stopped.size(), 2u);
    // Both sounds were cut off, one by its successor and one by the player's destructor; neither
    // ran to its end.
    EXPECT_TRUE(log.finished.empty());
}

TEST_F(SoundPlayerTest, StopCutsTheSoundShortAndPlaysNothingUntilAsked)
{
    FakeDevice::Log log;
    {
        SoundPlayer player(soundFor, [&] { return std::make_unique<FakeDevice>(&log, true); });
        player.stop();  // before any thread: nothing to do, nothing started
        player.play(SoundEvent::Crash);
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 1; }));
        player.stop();
        ASSERT_TRUE(log.waitFor([&] { return log.stopped.size() == 1; })) << "still playing";
        // That nothing happens cannot be waited for, so a sound wrongly started again gets 50 ms
        // to show up in the log.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(log.started.size(), 1u) << "something was played after the stop";
        player.play(SoundEvent::Eat);  // the next sound plays as ever
        // Waits for the start before the scope closes, as the player might otherwise be destroyed
        // before it gets to the sound.
        ASSERT_TRUE(log.waitFor([&] { return log.started.size() == 2; }));
    }
    EXPECT_EQ(log.started, (std::vector<QByteArray>{bundled(SoundEvent::Crash), bundled(SoundEvent::Eat)}));
}
