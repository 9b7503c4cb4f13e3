/*
 * Sets up sound devices that do not respond, for tests of how a program copes with them. The
 * constructor creates a FIFO and a listening socket in the given folder and writes an ALSA
 * configuration whose devices refer to them. A test can then write to the FIFO, read back recorded
 * streams, and ask whether a client has tried to connect.
 */
#include "stalled_audio.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace wurlo::test {

StalledAudio::StalledAudio(const std::string &dir, const std::string &defaultDevice)
    : dir_(dir), config_(dir + "/asound.conf")
{
    // The gate is a FIFO held open here for reading and writing, so that
    // opening it never blocks and a byte written stays until the end.
    const std::string gate = dir + "/gate";
    ::mkfifo(gate.c_str(), 0600);
    gate_ = ::open(gate.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);

    const std::string server = dir + "/server";
    // Connections wait in the listen queue and are never accepted here, so a client can connect
    // but gets no answer.
    server_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server.c_str(), sizeof address.sun_path - 1);
    ::bind(server_, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::listen(server_, 16);

    // The closing brace is left off so that the second device can append stop_waits.
    const std::string stalling = "type wurlo_stall gate \"" + gate + "\" record \"" + dir + "/stream\"";
    std::ofstream conf(config_);
    conf << "</usr/share/alsa/alsa.conf>\n"
         << "pcm_type.wurlo_stall { lib \"" << WURLO_STALLING_PCM << "\" }\n"
         << "pcm.wurlo_stalled { " << stalling << " }\n"
         << "pcm.wurlo_stalled_stop { " << stalling << " stop_waits true }\n"
         << "pcm.wurlo_unanswering { type pulse server \"unix:" << server << "\" }\n";
    // Written after the system configuration is included, because the "!" replaces the default
    // defined there.
    if (!defaultDevice.empty())
        conf << "pcm.!default \"" << defaultDevice << "\"\n";
}

StalledAudio::~StalledAudio()
{
    ::close(gate_);
    // Harmless after an earlier closeServer, which sets the descriptor to -1.
    closeServer();
}

void StalledAudio::openGate()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gate_, &byte, 1);
}

// Reads stream-1.raw, stream-2.raw and so on up to the first number that cannot be opened. An
// empty recording still counts as an entry.
std::vector<std::string> StalledAudio::streams() const
{
    std::vector<std::string> all;
    for (int n = 1;; ++n) {
        std::ifstream f(dir_ + "/stream-" + std::to_string(n) + ".raw", std::ios::binary);
        if (!f)
            return all;
        std::ostringstream bytes;
        bytes << f.rdbuf();
        all.push_back(bytes.str());
    }
}

bool StalledAudio::pulsePluginInstalled()
{
    glob_t found{};
    const bool any = ::glob("/usr/lib{,64,/*}/alsa-lib/libasound_module_pcm_pulse.so", GLOB_BRACE, nullptr, &found) == 0;
    ::globfree(&found);
    return any;
}

bool StalledAudio::serverKnockedAt() const
{
    // A timeout of 0 makes this a glance, not a wait. The connection stays queued, so later calls
    // see it too.
    pollfd p{server_, POLLIN, 0};
    return server_ >= 0 && ::poll(&p, 1, 0) > 0;
}

void StalledAudio::closeServer()
{
    if (server_ >= 0)
        ::close(server_);
    server_ = -1;
}

int threadCount()
{
    int n = 0;
    if (DIR *d = ::opendir("/proc/self/task")) {
        // Linux lists one entry per thread here; the test on the first character skips "." and
        // "..".
        while (const dirent *e = ::readdir(d))
            n += e->d_name[0] != '.';
        ::closedir(d);
    }
    return n;
}

}  // namespace wurlo::test
