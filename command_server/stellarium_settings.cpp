/*
 * Reads and writes the endpoint's settings, falling back to the struct's own defaults for missing
 * keys and for an interval out of range.
 */
#include "command_server/stellarium_settings.h"

#include "settings/settings_file.h"

namespace {

constexpr const char* section = "stellarium";
// Faster floods the serial line with reads; slower and Stellarium shows the
// telescope as gone between two messages.
constexpr int shortest_interval = 50;
constexpr int longest_interval = 5000;

} // namespace

void stellarium_settings::load(const ini_file& file) {
    // A fresh struct gives the fallbacks, so they are stated once, in the header.
    const stellarium_settings defaults;
    enabled = file.read_bool(section, "enabled", defaults.enabled);
    address = file.read_string(section, "address", defaults.address);
    port = file.read_port(section, "port", defaults.port);
    interval = file.read_integer(section, "interval", defaults.interval);
    // An interval of 20 or 9000 ms is replaced by 500, not pulled to the nearer bound.
    if (interval < shortest_interval || interval > longest_interval) interval = defaults.interval;
}

void stellarium_settings::save(ini_file& file) const {
    file.write_bool(section, "enabled", enabled);
    file.write_string(section, "address", address);
    file.write_integer(section, "port", port);
    file.write_integer(section, "interval", interval);
}
