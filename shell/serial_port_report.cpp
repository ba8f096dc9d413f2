/*
 * Builds the text of the port listing from devices already found and COM keys already read. Each
 * device gets a line with its link target, then a line saying whether this user may open it and
 * which COM keys name it. A line follows saying where the keys came from, or why they could not be
 * read. Last comes a hint when the first device is a by-id name. The filesystem is touched only to
 * resolve the keys' paths.
 */
#include "shell/serial_port_report.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "scope_link/serial_port_names.h"

namespace {

// The COM keys whose device is this path, or a name that points at it.
std::string keys_naming(const present_serial_device& device, const serial_port_map& keys) {
    std::string named;
    // Only COM1 to COM8 are checked. A key with no device gives an empty path, which matches no
    // listed device.
    for (int n = 1; n <= 8; ++n) {
        const std::string port = "COM" + std::to_string(n);
        const std::string path = keys.device_path(port).value_or("");
        std::error_code error;
        const std::string resolved = std::filesystem::canonical(path, error).string();
        // A device that points elsewhere (a by-id name) is matched only by a key that spells its
        // exact path. A plain device also matches a key whose path resolves to it. For example,
        // COM1=/dev/serial/by-id/x linking to /dev/ttyUSB0 names both entries.
        const bool names_it = path == device.path || (device.points_to.empty() && !error && resolved == device.path);
        // Several keys for one device join as "COM1, COM3".
        if (names_it) named += (named.empty() ? "" : ", ") + port;
    }
    return named;
}

std::string who_may_open(int error) {
    if (error == 0) return "this user may open it";
    std::string line = std::system_category().message(error);
    // Only a permission refusal gets the group hint; any other errno is shown as the system's
    // message alone.
    if (error == EACCES) line += " for this user: join the group dialout (sudo adduser $USER dialout, then log in again)";
    return line;
}

} // namespace

std::string serial_port_report(const std::vector<present_serial_device>& devices, const serial_port_map& keys,
                               const std::string& ini_path, int ini_error) {
    std::string report;
    // The empty-list line comes first, and the lines about the ini file still follow.
    if (devices.empty()) {
        report += "No serial device is present (none in /dev/serial/by-id/, no ttyS, ttyUSB, ttyACM, ttyAMA or "
                  "rfcomm with a port behind it): is the adapter plugged in?\n";
    }
    for (const present_serial_device& device : devices) {
        report += device.path;
        if (!device.points_to.empty()) report += " -> " + device.points_to;
        report += "\n    " + who_may_open(device.access_error);
        const std::string named = keys_naming(device, keys);
        if (!named.empty()) report += "; " + named + " of server.ini";
        report += "\n";
    }
    if (ini_error == 0)
        report += "COM keys from " + ini_path + " (section serial_devices)\n";
    else if (ini_error == ENOENT)
        report += "No " + ini_path + " yet: COM1 ... COM8 are /dev/ttyS0 ... /dev/ttyS7 until the section "
                  "serial_devices says otherwise\n";
    else
        report += "The COM keys are not shown: " + ini_path + " cannot be read (" +
                  std::system_category().message(ini_error) + "); the service's keys need sudo\n";
    // Only the first device is looked at: the hint shows when the list starts with a name that
    // points at another device.
    if (!devices.empty() && !devices.front().points_to.empty())
        report += "Point COM1 at a name under /dev/serial/by-id/: it stays the same when the adapter is replugged\n";
    return report;
}
