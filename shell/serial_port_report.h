// What orb_server --list-ports prints: the serial devices present, whether
// this user may open each (and what to do when not), and the COM keys of
// server.ini that point at each, so that a user finds the adapter and the
// line to write into the section "serial_devices".
#pragma once

#include <string>
#include <vector>

#include "platform/serial_device_list.h"

class serial_port_map;

// `ini_path` is the server.ini the keys came from; `ini_error` is 0 when it
// was read, ENOENT when it is not there, else the errno why it could not be.
std::string serial_port_report(const std::vector<present_serial_device>& devices, const serial_port_map& keys,
                               const std::string& ini_path, int ini_error);
