#pragma once
// A Wayland compositor of the test's own: Weston on its headless back end,
// drawing into memory, in a private runtime folder, with a plain background
// and no panel, so that only the game's windows are on its screen.

#include <string>

namespace wurlo::test {

class Weston {
public:
    Weston() = default;
    Weston(const Weston &) = delete;
    Weston &operator=(const Weston &) = delete;
    ~Weston();

    // Starts it and waits for its socket. False if it would not run; then
    // error() says why.
    bool start();
    // What a client needs: XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
    const std::string &runtimeDir() const { return dir_; }
    const std::string &socket() const { return socket_; }
    const std::string &error() const { return error_; }
    // Takes a picture of the whole screen into a PNG file in `folder` and
    // returns its path, or "" if there is none.
    std::string screenshot(const std::string &folder) const;

    // The background colour given to the compositor (0xRRGGBB).
    static constexpr unsigned kBackground = 0x204060;

private:
    int pid_ = -1;
    std::string dir_, socket_, error_;
};

}  // namespace wurlo::test
