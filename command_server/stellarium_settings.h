// The Stellarium endpoint's keys in the section "stellarium" of server.ini:
// whether it serves, where, and how often it sends the position. Read at
// start, written at shut-down; off in a fresh file.
#pragma once

#include <string>

class ini_file;

struct stellarium_settings {
    bool enabled = false;
    std::string address = "127.0.0.1";
    int port = 10001; // the plug-in's default
    // Between two position messages to every client, in ms.
    int interval = 500;

    void load(const ini_file& file);
    // Raises settings_write_error.
    void save(ini_file& file) const;
};
