// The one line that says why a serial port did not open: the port, its
// device path, the system's reason, and what a user can do about it, as
// "COM1 = /dev/ttyUSB0: Permission denied - is the user in the dialout group?".
#pragma once

#include <string>

// `error` is the errno value of the failed open.
std::string serial_open_failure(const std::string& port, const std::string& path, int error);
// A port text that names no device in the section "serial_devices".
std::string serial_port_without_device(const std::string& port);
// A device that opened but failed a set-up step ("setupcom failed").
std::string serial_setup_failure(const std::string& port, const std::string& path, const std::string& step);
