// The serial devices present on this machine, for a user looking for the
// telescope's adapter: the stable names under serial/by-id first, each with
// the device it points to, then the devices themselves, with whether this
// user may open each.
#pragma once

#include <string>
#include <vector>

struct present_serial_device {
    std::string path;      // as /dev/serial/by-id/usb-FTDI_..., or /dev/ttyUSB0
    std::string points_to; // for a by-id name, the device it names; else empty
    int access_error = 0;  // 0: this user may open it to read and write; else the errno why not
};

// `dev` is the devices' folder and `tty_classes` the kernel's list of tty
// devices (its type files tell a built-in port with no chip behind it),
// each ending with "/"; tests give folders of their own.
std::vector<present_serial_device> list_serial_devices(const std::string& dev = "/dev/",
                                                       const std::string& tty_classes = "/sys/class/tty/");
