/*
 * Loads and saves the alpaca section of the settings file, and makes the random UniqueIDs the
 * devices get when the file holds none. A value read out of range falls back to the struct's
 * default. The guide rate is taken from the guiding section's settings rather than from this one,
 * so save never writes it.
 */
#include "alpaca/alpaca_settings.h"

#include <cstdio>
#include <random>

#include "scope_link/pulse_guide.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* section = "alpaca";

// A rate is a positive number; anything else keeps the default.
double read_rate(const ini_file& file, const char* key, double fallback) {
    const double rate = file.read_float(section, key, fallback);
    // A rate is accepted only in (0, 90] degrees per second; zero, negative or larger values keep
    // the fallback.
    return rate > 0 && rate <= 90 ? rate : fallback;
}

} // namespace

std::string make_unique_id() {
    std::random_device source;
    unsigned char bytes[16];
    // Each draw of random_device is cut to its low byte.
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(source());
    // These bits make the text read as a version 4, RFC 4122 variant UUID, so the third group
    // always begins with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    // The text holds 32 hex digits and four dashes, 36 characters, plus the terminating NUL.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

void alpaca_settings::load(const ini_file& file) {
    const alpaca_settings defaults;
    enabled = file.read_bool(section, "enabled", defaults.enabled);
    address = file.read_string(section, "address", defaults.address);
    port = file.read_port(section, "port", defaults.port);
    discovery_port = file.read_port(section, "discovery_port", defaults.discovery_port);
    pulse_settings guiding;
    guiding.load(file);
    // The guiding section's share of sidereal becomes degrees per second: 0.5 gives 0.5 × 15.041 /
    // 3600, about 0.0021.
    guide_rate = guiding.guide_rate * sidereal_degrees_per_second;
    centre_rate = read_rate(file, "centre_rate", defaults.centre_rate);
    move_rate = read_rate(file, "move_rate", defaults.move_rate);
    slew_rate = read_rate(file, "slew_rate", defaults.slew_rate);
    site_elevation = file.read_float(section, "site_elevation", defaults.site_elevation);
    // The test is written negated so that a NaN read from the file also fails it and falls back.
    if (!(site_elevation >= -300 && site_elevation <= 10000)) site_elevation = defaults.site_elevation;
    telescope_id = file.read_string(section, "telescope_id", "");
    if (telescope_id.empty()) telescope_id = make_unique_id();
    focuser_id = file.read_string(section, "focuser_id", "");
    if (focuser_id.empty()) focuser_id = make_unique_id();
}

void alpaca_settings::save(ini_file& file) const {
    file.write_bool(section, "enabled", enabled);
    file.write_string(section, "address", address);
    file.write_integer(section, "port", port);
    file.write_integer(section, "discovery_port", discovery_port);
    file.write_float(section, "centre_rate", centre_rate);
    file.write_float(section, "move_rate", move_rate);
    file.write_float(section, "slew_rate", slew_rate);
    file.write_float(section, "site_elevation", site_elevation);
    file.write_string(section, "telescope_id", telescope_id);
    file.write_string(section, "focuser_id", focuser_id);
}
