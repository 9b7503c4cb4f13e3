/*
 * Runs a private Weston compositor as a child process and takes screenshots through a second,
 * short-lived one. Both children come from spawn(), and share the runtime folder and socket name
 * that start() sets, so start() has to succeed before screenshot() is of use. The compositor's
 * process id, kept by start(), is what the destructor uses to end it. The folder holds the
 * configuration, logs and socket, and goes last.
 */
#include "weston.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wurlo::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs `args` in a child of its own process group with the given runtime
// folder and Wayland socket, output into `log`; returns its pid or -1.
int spawn(const std::vector<std::string> &args, const std::string &cwd, const std::string &runtimeDir,
          const std::string &socket, const std::string &log)
{
    // The parent returns here with the child's pid, or with -1 if fork failed; everything below
    // runs in the child, which leaves by execvp or _exit and so never returns into the test.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // As leader of its own group, the child can be signalled together with its descendants through
    // kill(-pid).
    setpgid(0, 0);
    // A test that dies takes its compositor along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (chdir(cwd.c_str()) != 0)
        _exit(126);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    unsetenv("DISPLAY");
    if (socket.empty())
        unsetenv("WAYLAND_DISPLAY");
    else
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
    // Appending keeps the output of earlier screenshots, which share one log.
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached when execvp fails; start() takes status 127 to mean that weston is not installed.
    _exit(127);
}

// Waits for a child to end, at most `limit`; its exit status, or -1.
int waitFor(int pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end)
            return -1;
        std::this_thread::sleep_for(10ms);
    }
    // A child ended by a signal gives -1 too, the same as one that ran out of time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

Weston::~Weston()
{
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        if (waitFor(pid_, 5s) == -1) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
}

bool Weston::start()
{
    char tmpl[] = "/tmp/wurlo-weston-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error_ = "cannot make a runtime folder";
        return false;
    }
    dir_ = tmpl;  // mkdtemp makes it 0700, as Wayland wants
    socket_ = "wurlo-test-" + std::to_string(getpid());
    char background[16];
    // The alpha byte ff goes before six hex digits, so 0x204060 becomes 0xff204060.
    std::snprintf(background, sizeof background, "0xff%06x", kBackground);
    std::ofstream(dir_ + "/weston.ini") << "[core]\nidle-time=0\n"
                                        << "[shell]\npanel-position=none\nlocking=false\nbackground-color="
                                        << background << "\n";
    // --debug lets a client take screenshots; the pixman renderer draws them.
    pid_ = spawn({"weston", "--backend=headless-backend.so", "--use-pixman", "--debug", "--width=1024",
                  "--height=768", "--socket=" + socket_, "--config=" + dir_ + "/weston.ini"},
                 dir_, dir_, "", dir_ + "/weston.log");
    if (pid_ < 0) {
        error_ = "cannot fork";
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(dir_ + "/" + socket_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped, so its pid is dropped to keep the destructor from
            // signalling it.
            pid_ = -1;
            error_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                         ? "weston is not installed (Debian package weston)"
                         : "weston ended at once: " + readAll(dir_ + "/weston.log");
            return false;
        }
        if (std::chrono::steady_clock::now() > end) {
            error_ = "weston made no socket within 10 s: " + readAll(dir_ + "/weston.log");
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string Weston::screenshot(const std::string &folder) const
{
    std::error_code ignored;
    // Old pictures go first, so that a PNG found afterwards comes from this call; any other PNG in
    // the folder is lost as well.
    for (const auto &e : fs::directory_iterator(folder, ignored))
        if (e.path().extension() == ".png")
            fs::remove(e.path(), ignored);
    const int pid = spawn({"weston-screenshooter"}, folder, dir_, socket_, dir_ + "/screenshooter.log");
    if (pid < 0)
        return {};
    // Another exit status is not looked at: if the program could not run (127), no PNG turns up
    // and the result is empty.
    if (waitFor(pid, 10s) == -1) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {};
    }
    for (const auto &e : fs::directory_iterator(folder, ignored))
        if (e.path().extension() == ".png")
            return e.path().string();
    return {};
}

}  // namespace wurlo::test
