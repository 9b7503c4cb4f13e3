#pragma once
// Sound devices that stall, reached through ALSA: a private configuration
// (ALSA_CONFIG_PATH) that keeps the system's and adds
//   wurlo_stalled       a sound server that takes one buffer, then stalls
//                       (stalling_pcm.cpp) until the gate is opened;
//   wurlo_stalled_stop  the same, and stopping a stream waits for it too;
//   wurlo_unanswering   ALSA's plug-in to a PulseAudio server, pointed at a
//                       socket that accepts and never answers.
// Plain C++ and POSIX, for the window's tests and the end-to-end ones.

#include <string>
#include <vector>

namespace wurlo::test {

class StalledAudio {
public:
    // Everything lives in `dir`; `defaultDevice`, if given, becomes ALSA's
    // default device.
    explicit StalledAudio(const std::string &dir, const std::string &defaultDevice = {});
    ~StalledAudio();
    StalledAudio(const StalledAudio &) = delete;
    StalledAudio &operator=(const StalledAudio &) = delete;

    // The file to put in ALSA_CONFIG_PATH.
    const std::string &config() const { return config_; }

    // The stalled server takes everything from now on.
    void openGate();
    // What each stream the stalled server was given held, in order.
    std::vector<std::string> streams() const;

    // Whether ALSA's PulseAudio plug-in is installed; whether a client has
    // knocked at the unanswering server; the server goes away, which fails
    // the client's open at once.
    static bool pulsePluginInstalled();
    bool serverKnockedAt() const;
    void closeServer();

private:
    std::string dir_, config_;
    int gate_ = -1, server_ = -1;
};

// Threads of this process, as the kernel counts them.
int threadCount();

}  // namespace wurlo::test
