/*
 * Converts camera pixels to degrees and a distance in degrees to hours of right ascension through
 * the cubic declination factor, and brings right ascension and declination into range; the
 * functions share no state.
 */
#include "command_server/motion_geometry.h"

#include <cmath>

long double declination_factor::at(double dec) const {
    const long double d = dec;
    return c0 + c1 * d + c2 * d * d + c3 * d * d * d;
}

double pixels_to_degrees(double pixels, double seconds_in_pixel) { return pixels * seconds_in_pixel / 3600; }

std::optional<double> degrees_to_ra_hours(const declination_factor& factor, double dec, double degrees) {
    const long double p = factor.at(dec);
    if (!(p > 0)) return std::nullopt;
    // At dec 0, 15 degrees gives 15 / 99.834586 × 100 / 360 × 24 ≈ 1.0017 h.
    const double hours = double(degrees / p * 100 / 360 * 24);
    if (!std::isfinite(hours)) return std::nullopt;
    return hours;
}

double wrap_hours(double ra) {
    double wrapped = std::fmod(ra, 24.0);
    if (wrapped < 0) wrapped += 24;
    // A tiny negative remainder plus 24 rounds to 24 itself.
    return wrapped >= 24 ? 0 : wrapped;
}

double limit_declination(double dec) {
    if (dec >= 90) return 90;
    if (dec <= -90) return -90;
    return dec;
}
