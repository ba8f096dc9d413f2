/*
 * Builds the one-line texts a user reads when a serial port cannot be used. A failed open joins
 * the port, its device path and the system's text for the errno value. For errno values the switch
 * knows, it adds a hint. A failed set-up step gets one of two hints, chosen by the step's exact
 * text.
 */
#include "scope_link/serial_open_failure.h"

#include <cerrno>
#include <system_error>

namespace {

// The hint shared by ENOENT, ENODEV, ENXIO and EIO.
constexpr const char* look_for_it = "is the adapter plugged in? orb_server --list-ports shows what is there";

// What a user can check for the reason the system gave; empty when there
// is nothing to say beyond it.
std::string what_to_check(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO: return look_for_it;
    case EACCES: return "is the user in the dialout group?";
    // The system's device rules (a service's sandbox), not the file's mode.
    case EPERM: return "may the service open serial devices? Restart it once the adapter is plugged in";
    case EBUSY: return "is another program using the port?";
    case EISDIR: return "the path must name the device, as /dev/ttyUSB0";
    default: return {};
    }
}

} // namespace

std::string serial_open_failure(const std::string& port, const std::string& path, int error) {
    std::string line = port + " = " + path + ": " + std::system_category().message(error);
    const std::string check = what_to_check(error);
    // An errno value with no hint ends the line at the system's text, with no trailing dash.
    if (!check.empty()) line += " - " + check;
    return line;
}

std::string serial_port_without_device(const std::string& port) {
    return port + " names no device: the section serial_devices of server.ini has COM1 ... COM8";
}

std::string serial_setup_failure(const std::string& port, const std::string& path, const std::string& step) {
    // Only these two exact step texts count as the port refusing the settings. Any other step,
    // such as "setupcom failed", gets the hint that the path may not name a serial port.
    const bool settings_refused = step == "buildcommdcb failed" || step == "setcomstate failed";
    return port + " = " + path + ": " + step + " - " +
           (settings_refused ? "the port does not take the comms panel's speed, data bits, parity and stop bits"
                             : "is it a serial port? orb_server --list-ports shows what is there");
}
