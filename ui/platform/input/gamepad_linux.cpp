/*
 * Reads gamepads straight from the kernel's event devices and turns their events into presses. A
 * scan of the device folder at the start and inotify records afterwards both lead to tryOpen,
 * which keeps a device only if probePad finds gamepad buttons on it. Each kept pad reads itself
 * when its notifier fires, and its presses are passed on through the one EvdevGamepads object. A
 * pad leaves either because its folder entry goes or because its own read fails, and both ways end
 * in drop.
 */
#include "ui/platform/input/gamepad_linux.h"

#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <string_view>
#include <unistd.h>

namespace wurlo {

namespace {

constexpr const char *kFolder = "/dev/input";
constexpr int kNintendo = 0x057e;

template <size_t N>
bool has(const std::array<unsigned long, N> &bits, int bit)
{
    // The kernel fills the bits in as an array of unsigned longs. With 64-bit longs, BTN_GAMEPAD
    // (304) is bit 48 of word 4.
    constexpr int per = int(sizeof(unsigned long) * CHAR_BIT);
    return bit / per < int(N) && (bits[size_t(bit / per)] >> (bit % per)) & 1;
}

std::optional<PadInput> buttonInput(int code)
{
    switch (code) {
    case BTN_SOUTH: return PadInput::South;
    case BTN_EAST: return PadInput::East;
    case BTN_NORTH: return PadInput::North;
    case BTN_WEST: return PadInput::West;
    case BTN_START: return PadInput::Start;
    case BTN_SELECT: return PadInput::Select;
    case BTN_MODE: return PadInput::Mode;
    case BTN_TL: return PadInput::L1;
    case BTN_TR: return PadInput::R1;
    // Some pads send their d-pad as keys, others as hat axes; readEvents brings both to the same
    // four inputs.
    case BTN_DPAD_UP: return PadInput::Up;
    case BTN_DPAD_DOWN: return PadInput::Down;
    case BTN_DPAD_LEFT: return PadInput::Left;
    case BTN_DPAD_RIGHT: return PadInput::Right;
    default: return std::nullopt;
    }
}

bool isEventDevice(const char *name)
{
    return std::string_view(name).starts_with("event");
}

}  // namespace

std::optional<PadFacts> probePad(int fd)
{
    // One word more than the division gives, so that KEY_MAX itself still has its bit.
    std::array<unsigned long, KEY_MAX / (sizeof(unsigned long) * CHAR_BIT) + 1> keys{};
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys.data()) < 0 || !has(keys, BTN_GAMEPAD))
        return std::nullopt;
    PadFacts facts;
    input_id id{};
    if (ioctl(fd, EVIOCGID, &id) == 0 && id.vendor == kNintendo)
        facts.labels = PadLabels::Nintendo;
    // An axis that does not answer keeps the default range from PadFacts.
    for (const int axis : {ABS_X, ABS_Y}) {
        input_absinfo info{};
        if (ioctl(fd, EVIOCGABS(axis), &info) == 0) {
            facts.stickMin[axis - ABS_X] = info.minimum;
            facts.stickMax[axis - ABS_X] = info.maximum;
        }
    }
    return facts;
}

EvdevPad::EvdevPad(int fd, const PadFacts &facts, QObject *parent)
    : QObject(parent), fd_(fd), facts_(facts), notifier_(fd, QSocketNotifier::Read),
      stickX_(PadInput::Left, PadInput::Right, facts.stickMin[0], facts.stickMax[0]),
      stickY_(PadInput::Up, PadInput::Down, facts.stickMin[1], facts.stickMax[1]),
      hatX_(PadInput::Left, PadInput::Right, -1, 1), hatY_(PadInput::Up, PadInput::Down, -1, 1)
{
    connect(&notifier_, &QSocketNotifier::activated, this, &EvdevPad::readEvents);
}

EvdevPad::~EvdevPad()
{
    // The notifier is a member and outlives this body, so it must stop watching the descriptor
    // before that is closed.
    notifier_.setEnabled(false);
    ::close(fd_);
}

void EvdevPad::readEvents()
{
    std::array<input_event, 64> events;
    for (;;) {
        const ssize_t n = ::read(fd_, events.data(), sizeof events);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {  // ENODEV once the pad is pulled out; the end of a pipe
            // A dead descriptor stays readable, so the notifier would fire without end if left on.
            notifier_.setEnabled(false);
            emit gone();
            return;
        }
        const size_t count = size_t(n) / sizeof(input_event);
        for (size_t i = 0; i < count; ++i) {
            const input_event &e = events[i];
            if (e.type == EV_SYN) {
                if (e.code == SYN_DROPPED)
                    dropping_ = true;  // what comes until the next report is cut
                else if (e.code == SYN_REPORT)
                    dropping_ = false;
                continue;
            }
            if (dropping_)
                continue;
            PadInput input = PadInput::Up;
            if (e.type == EV_KEY && e.value == 1) {  // pressed; not released, not repeated
                if (const auto button = buttonInput(e.code))
                    press(*button);
            } else if (e.type == EV_ABS) {
                PadAxis *axis = e.code == ABS_X      ? &stickX_
                                : e.code == ABS_Y    ? &stickY_
                                : e.code == ABS_HAT0X ? &hatX_
                                : e.code == ABS_HAT0Y ? &hatY_
                                                      : nullptr;
                // Only a new direction counts as a press. On a stick of range 0 to 255, 200 gives
                // Right; falling back to 180 keeps that direction and reports nothing, and 128
                // brings it back to the centre.
                if (axis && axis->moveTo(e.value, &input))
                    press(input);
            }
        }
        // A buffer not filled means the queue was empty, which saves a further read that would
        // only give EAGAIN.
        if (size_t(n) < sizeof events)
            return;  // all read
    }
}

EvdevGamepads::EvdevGamepads(QObject *parent) : Gamepads(parent)
{
    // Pads come and go while the program runs; the device's permissions may
    // be set only just after it appears.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0
        && inotify_add_watch(inotify_, kFolder, IN_CREATE | IN_ATTRIB | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM) >= 0) {
        watcher_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(watcher_, &QSocketNotifier::activated, this, &EvdevGamepads::folderChanged);
    } else if (inotify_ >= 0) {
        ::close(inotify_);  // no /dev/input: no pads
        inotify_ = -1;
    }
    // Scanned only once the watch is set, so a pad that appears in between is not missed; one seen
    // both ways is opened once, as tryOpen knows its name. Without a watch this still finds the
    // pads already there.
    scan();
}

EvdevGamepads::~EvdevGamepads()
{
    if (inotify_ >= 0) {
        // Goes before its descriptor is closed, not later with the other children.
        delete watcher_;
        ::close(inotify_);
    }
}

void EvdevGamepads::folderChanged()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            // Records vary in length, as the name's padding counts in len. Stepping on before the
            // checks lets them skip a record without looping on it.
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // A scan only adds pads; one that left unnoticed is dropped when its own read
                // fails.
                scan();  // changes were lost: look again
                continue;
            }
            if (e->len == 0 || !isEventDevice(e->name))
                continue;
            const QString name = QString::fromLatin1(e->name);
            if (e->mask & (IN_DELETE | IN_MOVED_FROM))
                drop(name);
            else
                tryOpen(name);
        }
    }
}

void EvdevGamepads::scan()
{
    if (DIR *dir = opendir(kFolder)) {
        while (const dirent *entry = readdir(dir))
            if (isEventDevice(entry->d_name))
                tryOpen(QString::fromLatin1(entry->d_name));
        closedir(dir);
    }
}

void EvdevGamepads::tryOpen(const QString &name)
{
    if (pads_.contains(name))
        return;
    const QByteArray path = QByteArray(kFolder) + '/' + name.toLatin1();
    // A device we may not read (a keyboard, or a pad before its permissions
    // are set) is passed over without a word.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::optional<PadFacts> facts = probePad(fd);
    if (!facts) {
        ::close(fd);
        return;
    }
    auto *pad = new EvdevPad(fd, *facts, this);
    connect(pad, &EvdevPad::pressed, this, &Gamepads::pressed);
    // The name is captured by value because it must outlast this call.
    connect(pad, &EvdevPad::gone, this, [this, name] { drop(name); });
    pads_.insert(name, pad);
}

void EvdevGamepads::drop(const QString &name)
{
    // A pulled pad can be reported by its read and by the folder; the second call finds no entry
    // and emits nothing.
    EvdevPad *pad = pads_.take(name);
    if (!pad)
        return;
    pad->deleteLater();  // it may be the one telling
    emit unplugged();
}

Gamepads *Gamepads::watch(QObject *parent)
{
    return new EvdevGamepads(parent);
}

}  // namespace wurlo
