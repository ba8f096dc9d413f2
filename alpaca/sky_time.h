// Time as Alpaca gives it: the UTC date in ISO 8601 with seven decimals of
// the second and "Z", and the sidereal time of the site.
#pragma once

#include <string>

#include "alpaca/alpaca_scope.h"

// "2026-12-13T02:30:00.0000000Z".
std::string utc_date_text(utc_clock_time at);
// Local mean sidereal time in hours (0 up to 24) at a longitude east
// positive; it differs from the apparent by at most about a second.
double local_sidereal_hours(utc_clock_time at, double east_longitude);
