// An ALSA output for tests that behaves as the plug-in to a desktop sound
// server does when the server stalls: it takes one buffer of samples, then
// takes no more and is never ready again, until the test opens its gate
// (writes to a FIFO). From then on it takes everything at once. Every
// stream it is given is recorded to a file of its own (<record>-1.raw,
// <record>-2.raw, ...), so a test can tell which sound reached it.
//
//   pcm_type.wurlo_stall { lib "/path/to/this.so" }
//   pcm.stalled { type wurlo_stall gate "/path/gate" record "/path/stream" stop_waits true }
//
// With stop_waits, stopping a stream waits for the gate too, as the server
// plug-in waits for the server's answer.

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Stalling {
    snd_pcm_ioplug_t io{};
    int gate = -1;
    int record = -1;
    bool stopWaits = false;
};

Stalling *self(snd_pcm_ioplug_t *io)
{
    return static_cast<Stalling *>(io->private_data);
}

bool gateOpen(const Stalling *s, int timeoutMs = 0)
{
    pollfd p{s->gate, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

int start(snd_pcm_ioplug_t *)
{
    return 0;
}

int stop(snd_pcm_ioplug_t *io)
{
    Stalling *s = self(io);
    if (s->stopWaits)
        gateOpen(s, -1);
    return 0;
}

snd_pcm_sframes_t pointer(snd_pcm_ioplug_t *io)
{
    return snd_pcm_sframes_t(gateOpen(self(io)) ? io->appl_ptr : io->hw_ptr);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t *io, const snd_pcm_channel_area_t *areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t size)
{
    const char *at = static_cast<const char *>(areas[0].addr) + (areas[0].first + offset * areas[0].step) / 8;
    const size_t bytes = size * areas[0].step / 8;
    for (size_t done = 0; done < bytes;) {
        const ssize_t n = ::write(self(io)->record, at + done, bytes - done);
        if (n <= 0)
            return -EIO;
        done += size_t(n);
    }
    return snd_pcm_sframes_t(size);
}

int pollRevents(snd_pcm_ioplug_t *io, pollfd *, unsigned int, unsigned short *revents)
{
    *revents = gateOpen(self(io)) ? POLLOUT : 0;
    return 0;
}

int close(snd_pcm_ioplug_t *io)
{
    Stalling *s = self(io);
    ::close(s->gate);
    ::close(s->record);
    delete s;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t c{};
    c.start = start;
    c.stop = stop;
    c.pointer = pointer;
    c.transfer = transfer;
    c.poll_revents = pollRevents;
    c.close = close;
    return c;
}();

// The first free <prefix>-N.raw, created.
int newRecord(const std::string &prefix)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string name = prefix + "-" + std::to_string(n) + ".raw";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(wurlo_stall)
{
    (void)root;
    const char *gate = nullptr, *record = nullptr;
    bool stopWaits = false;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf)
    {
        snd_config_t *n = snd_config_iterator_entry(i);
        const char *id = nullptr;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (!std::strcmp(id, "gate"))
            snd_config_get_string(n, &gate);
        else if (!std::strcmp(id, "record"))
            snd_config_get_string(n, &record);
        else if (!std::strcmp(id, "stop_waits"))
            stopWaits = snd_config_get_bool(n) > 0;
    }
    if (!gate || !record || stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;

    auto *s = new Stalling;
    s->stopWaits = stopWaits;
    s->gate = ::open(gate, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    s->record = newRecord(record);
    if (s->gate < 0 || s->record < 0) {
        close(&s->io);
        return -ENOENT;
    }
    s->io.version = SND_PCM_IOPLUG_VERSION;
    s->io.name = "stalling test server";
    s->io.callback = &callbacks;
    s->io.private_data = s;
    s->io.poll_fd = s->gate;
    s->io.poll_events = POLLIN;
    s->io.flags = SND_PCM_IOPLUG_FLAG_BOUNDARY_WA;
    if (const int err = snd_pcm_ioplug_create(&s->io, name, stream, mode); err < 0) {
        close(&s->io);
        return err;
    }
    static const unsigned int formats[] = {SND_PCM_FORMAT_U8, SND_PCM_FORMAT_S16_LE};
    static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    snd_pcm_ioplug_set_param_list(&s->io, SND_PCM_IOPLUG_HW_FORMAT, 2, formats);
    snd_pcm_ioplug_set_param_list(&s->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
    snd_pcm_ioplug_set_param_minmax(&s->io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 2);
    snd_pcm_ioplug_set_param_minmax(&s->io, SND_PCM_IOPLUG_HW_RATE, 1000, 192000);
    snd_pcm_ioplug_set_param_minmax(&s->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 1024, 1 << 20);
    snd_pcm_ioplug_set_param_minmax(&s->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    *pcmp = s->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(wurlo_stall)

}  // extern "C"
