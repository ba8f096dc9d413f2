#include "alpaca/sky_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

std::string utc_date_text(utc_clock_time at) {
    using namespace std::chrono;
    const sys_days day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> time(at - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d0000Z", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count()));
    return text;
}

double local_sidereal_hours(utc_clock_time at, double east_longitude) {
    // Days since J2000.0 (2000-01-01 12:00 UTC), and the mean sidereal time
    // at Greenwich from them (the US Naval Observatory's short formula).
    const double since_j2000 =
        double(at.time_since_epoch().count()) / 86400000.0 - 10957.5; // the Unix epoch is 10957.5 days before
    const double greenwich = 18.697374558 + 24.06570982441908 * since_j2000;
    double local = std::fmod(greenwich + east_longitude / 15.0, 24.0);
    if (local < 0) local += 24.0;
    return local;
}
