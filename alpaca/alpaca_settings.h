// The Alpaca front end's keys in the section "alpaca" of server.ini: whether
// it serves, where, discovery, the rates of the motion keys, the site's
// elevation and the devices' UniqueIDs (made once, so that client profiles
// survive a restart). Read at start, written at shut-down; off in a fresh file.
#pragma once

#include <string>

class ini_file;

// The sidereal rate: 15.041 arcseconds per second.
inline constexpr double sidereal_degrees_per_second = 15.041 / 3600;

struct alpaca_settings {
    bool enabled = false;
    std::string address = "127.0.0.1";
    int port = 11111;           // the common Alpaca port
    int discovery_port = 32227; // 0: no discovery
    // The speeds of the motion keys in degrees per second, as moveaxis and
    // axisrates give them. The guide rate is not a key of this section: it
    // is the section "guiding"'s guide_rate (a share of sidereal) in
    // degrees per second, which guideraterightascension and
    // guideratedeclination report too.
    double guide_rate = 0.5 * sidereal_degrees_per_second;
    double centre_rate = 0.067; // about 16 times sidereal
    double move_rate = 1.0;
    double slew_rate = 4.0;
    // Metres above sea level; the location panel holds no elevation.
    double site_elevation = 0;
    std::string telescope_id;
    std::string focuser_id;

    // Reads the keys; a UniqueID missing from the file is made anew (and
    // kept from the shut-down save on).
    void load(const ini_file& file);
    // Raises settings_write_error.
    void save(ini_file& file) const;
};

// A new UniqueID: a random UUID (version 4) in its usual text form.
std::string make_unique_id();
