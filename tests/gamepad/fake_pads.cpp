#include "fake_pads.h"

#include <QThread>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uhid.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace e2e {

namespace {

// The game reads a press once its report is in; a moment between the press
// and the release lets a slow machine's reader see both.
void pause() { QThread::msleep(30); }

}  // namespace

UinputPad::UinputPad(uint16_t vendor, uint16_t product)
{
    fd_ = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    for (const int b : {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                        BTN_THUMBL, BTN_THUMBR})
        ioctl(fd_, UI_SET_KEYBIT, b);
    ioctl(fd_, UI_SET_EVBIT, EV_ABS);
    const struct {
        int axis, minimum, maximum;
    } axes[] = {{ABS_X, -32768, 32767}, {ABS_Y, -32768, 32767}, {ABS_RX, -32768, 32767}, {ABS_RY, -32768, 32767},
                {ABS_Z, 0, 255},       {ABS_RZ, 0, 255},       {ABS_HAT0X, -1, 1},      {ABS_HAT0Y, -1, 1}};
    for (const auto &a : axes) {
        uinput_abs_setup abs{};
        abs.code = uint16_t(a.axis);
        abs.absinfo.minimum = a.minimum;
        abs.absinfo.maximum = a.maximum;
        ioctl(fd_, UI_SET_ABSBIT, a.axis);
        ioctl(fd_, UI_ABS_SETUP, &abs);
    }
    uinput_setup setup{};
    setup.id = {BUS_USB, vendor, product, 0x0110};
    std::strcpy(setup.name, vendor == 0x057e ? "Test Pro Controller" : "Test X-Box 360 Pad");
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

UinputPad::~UinputPad()
{
    if (fd_ < 0)
        return;
    ioctl(fd_, UI_DEV_DESTROY);
    ::close(fd_);
}

void UinputPad::send(int type, int code, int value)
{
    input_event e[2]{};
    e[0].type = uint16_t(type);
    e[0].code = uint16_t(code);
    e[0].value = value;
    e[1].type = EV_SYN;
    e[1].code = SYN_REPORT;
    if (::write(fd_, e, sizeof e) != ssize_t(sizeof e))
        perror("uinput");
}

void UinputPad::press(int button)
{
    send(EV_KEY, button, 1);
    pause();
    send(EV_KEY, button, 0);
    pause();
}

void UinputPad::move(int axis, int value)
{
    send(EV_ABS, axis, value);
    pause();
}

// A game pad of sixteen buttons, a hat and two axes, as cheap USB pads
// describe themselves.
static const uint8_t kDescriptor[] = {
    0x05, 0x01,        // Usage Page (Generic Desktop)
    0x09, 0x05,        // Usage (Game Pad)
    0xa1, 0x01,        // Collection (Application)
    0x05, 0x09,        //   Usage Page (Button)
    0x19, 0x01,        //   Usage Minimum (1)
    0x29, 0x10,        //   Usage Maximum (16)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x01,        //   Logical Maximum (1)
    0x75, 0x01,        //   Report Size (1)
    0x95, 0x10,        //   Report Count (16)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x05, 0x01,        //   Usage Page (Generic Desktop)
    0x09, 0x39,        //   Usage (Hat Switch)
    0x15, 0x00,        //   Logical Minimum (0)
    0x25, 0x07,        //   Logical Maximum (7)
    0x35, 0x00,        //   Physical Minimum (0)
    0x46, 0x3b, 0x01,  //   Physical Maximum (315)
    0x65, 0x14,        //   Unit (Degrees)
    0x75, 0x04,        //   Report Size (4)
    0x95, 0x01,        //   Report Count (1)
    0x81, 0x42,        //   Input (Data, Variable, Absolute, Null State)
    0x65, 0x00,        //   Unit (None)
    0x75, 0x04,        //   Report Size (4)
    0x95, 0x01,        //   Report Count (1)
    0x81, 0x03,        //   Input (Constant): padding
    0x09, 0x30,        //   Usage (X)
    0x09, 0x31,        //   Usage (Y)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xff, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x02,        //   Report Count (2)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0xc0,              // End Collection
};

UhidPad::UhidPad()
{
    fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return;
    uhid_event ev{};
    ev.type = UHID_CREATE2;
    std::strcpy(reinterpret_cast<char *>(ev.u.create2.name), "Test USB Gamepad");
    ev.u.create2.rd_size = sizeof kDescriptor;
    ev.u.create2.bus = BUS_USB;
    ev.u.create2.vendor = 0x1234;  // no maker's own driver takes it: hid-generic does
    ev.u.create2.product = 0x5678;
    std::memcpy(ev.u.create2.rd_data, kDescriptor, sizeof kDescriptor);
    if (::write(fd_, &ev, sizeof ev) != ssize_t(sizeof ev)) {
        ::close(fd_);
        fd_ = -1;
    }
}

UhidPad::~UhidPad()
{
    if (fd_ < 0)
        return;
    uhid_event ev{};
    ev.type = UHID_DESTROY;
    if (::write(fd_, &ev, sizeof ev) != ssize_t(sizeof ev))
        perror("uhid");
    ::close(fd_);
}

void UhidPad::report(uint16_t buttons, uint8_t hat)
{
    uhid_event ev{};
    ev.type = UHID_INPUT2;
    const uint8_t data[] = {uint8_t(buttons), uint8_t(buttons >> 8), uint8_t(hat & 0x0f), 0x80, 0x80};
    ev.u.input2.size = sizeof data;
    std::memcpy(ev.u.input2.data, data, sizeof data);
    if (::write(fd_, &ev, sizeof ev) != ssize_t(sizeof ev))
        perror("uhid");
    pause();
}

void UhidPad::press(int n)
{
    report(uint16_t(1u << (n - 1)), 8);
    report(0, 8);
}

void UhidPad::hat(int position)
{
    report(0, uint8_t(position));
}

bool waitForPads(int count, int timeoutMs)
{
    for (int waited = 0;; waited += 50) {
        int pads = 0;
        if (DIR *dir = opendir("/dev/input")) {
            while (const dirent *e = readdir(dir)) {
                if (std::strncmp(e->d_name, "event", 5) != 0)
                    continue;
                const int fd = ::open((std::string("/dev/input/") + e->d_name).c_str(), O_RDONLY | O_CLOEXEC);
                unsigned long keys[KEY_MAX / (8 * sizeof(unsigned long)) + 1] = {};
                if (fd >= 0 && ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys) >= 0
                    && (keys[BTN_SOUTH / (8 * sizeof(unsigned long))] >> (BTN_SOUTH % (8 * sizeof(unsigned long)))) & 1)
                    ++pads;
                if (fd >= 0)
                    ::close(fd);
            }
            closedir(dir);
        }
        if (pads == count)
            return true;
        if (waited >= timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

}  // namespace e2e
