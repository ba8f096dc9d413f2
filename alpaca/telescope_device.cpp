/*
 * Registers the telescope's members in the constructor, in groups: capabilities, position, slews,
 * motion, site, then the unsupported rest. Handlers that take parameters check them before
 * need_link and the scope, throwing member_failure with invalid_value; the scope's outcomes pass
 * through check. The target coordinates are held by the scope and are set both by their own PUTs
 * and by each slew and sync. When a deadman is given, moveaxis renews or forgets an axis's timed
 * stop and abortslew forgets them all.
 */
#include "alpaca/telescope_device.h"

#include <cmath>

#include "alpaca/axis_deadman.h"
#include "alpaca/sky_time.h"

namespace {

member_answer value(nlohmann::json v) { return member_answer::of(std::move(v)); }

// A flag or a value that never changes.
alpaca_device::handler constant(nlohmann::json v) {
    return [v = std::move(v)](const device_call&) { return member_answer::of(v); };
}

// Written as a negation so that NaN fails too, since NaN compares false with both bounds.
void check_range(double value, double low, double high, const char* what) {
    if (!(value >= low && value <= high))
        throw member_failure{alpaca_error::invalid_value, std::string(what) + " out of range"};
}

// Right ascension: 0 up to, not including, 24 hours.
void check_hours(double value, const char* what) {
    // 24 itself is refused, and so is NaN: the hours run from 0 up to just below 24.
    if (!(value >= 0 && value < 24))
        throw member_failure{alpaca_error::invalid_value, std::string(what) + " out of range"};
}

// axisrates lists the speeds in this order, and moveaxis searches them in it.
constexpr axis_speed speeds[] = {axis_speed::guide, axis_speed::centre, axis_speed::move, axis_speed::slew};

} // namespace

telescope_device::telescope_device(alpaca_scope& scope, alpaca_settings& settings, axis_deadman* deadman)
    : alpaca_device(scope,
                    {.type = "telescope",
                     .type_name = "Telescope",
                     .name = "ORB LX200",
                     .description = "Meade LX200 or AutoStar mount on the ORB telescope server",
                     .interface_version = 4},
                    settings.telescope_id),
      settings_(settings),
      deadman_(deadman) {
    add_capabilities();
    add_position_members();
    add_slew_members();
    add_motion_members();
    add_site_members();
    add_unsupported_members();
}

void telescope_device::add_capabilities() {
    // Slews, asynchronous slews, syncs and pulse guiding are offered; every other capability reads
    // false, except canmoveaxis, which depends on Axis.
    for (const char* name : {"canslew", "canslewasync", "cansync"}) add_member(name, constant(true));
    add_member("canpulseguide", constant(true));
    for (const char* name : {"canfindhome", "canpark", "cansetdeclinationrate", "cansetguiderates",
                             "cansetpark", "cansetpierside", "cansetrightascensionrate", "cansettracking",
                             "canslewaltaz", "canslewaltazasync", "cansyncaltaz", "canunpark"})
        add_member(name, constant(false));
    // Axes 0 and 1 can move and axis 2 answers false; any other number, such as 3, is
    // invalid_value.
    add_member("canmoveaxis", [](const device_call& call) {
        const std::int32_t axis = call.integer("Axis");
        check_range(axis, 0, 2, "Axis");
        return value(axis < 2);
    });
}

// The rate in the settings for each speed; the closing 0 is reached only by a value outside the
// four cases.
double telescope_device::speed_rate(axis_speed speed) const {
    switch (speed) {
    case axis_speed::guide: return settings_.guide_rate;
    case axis_speed::centre: return settings_.centre_rate;
    case axis_speed::move: return settings_.move_rate;
    case axis_speed::slew: return settings_.slew_rate;
    }
    return 0;
}

void telescope_device::add_position_members() {
    // Each position GET reads the whole position from the scope and keeps one coordinate, so
    // RightAscension and Declination asked one after the other come from two reads.
    const auto equatorial = [this](const device_call& call) {
        need_link(call);
        equatorial_position at;
        check(scope_.read_equatorial(at));
        return at;
    };
    const auto horizontal = [this](const device_call& call) {
        need_link(call);
        horizontal_position at;
        check(scope_.read_horizontal(at));
        return at;
    };
    add_member("rightascension", [equatorial](const device_call& call) { return value(equatorial(call).right_ascension); });
    add_member("declination", [equatorial](const device_call& call) { return value(equatorial(call).declination); });
    add_member("altitude", [horizontal](const device_call& call) { return value(horizontal(call).altitude); });
    add_member("azimuth", [horizontal](const device_call& call) { return value(horizontal(call).azimuth); });
    add_member("slewing", [this](const device_call& call) {
        need_link(call);
        bool slewing = false;
        check(scope_.read_slewing(slewing));
        return value(slewing);
    });
    // An LX200 always tracks, and reports no pier side, home or park.
    add_member("tracking", constant(true), [](const device_call& call) {
        call.boolean("Tracking");
        return member_answer::error(alpaca_error::not_implemented, "Tracking cannot be switched on this mount");
    });
    add_member("athome", constant(false));
    add_member("atpark", constant(false));
    add_member("equatorialsystem", constant(1)); // topocentric
    add_member("declinationrate", constant(0.0), [](const device_call&) {
        return member_answer::error(alpaca_error::not_implemented, "declinationrate cannot be set on this mount");
    });
    add_member("rightascensionrate", constant(0.0), [](const device_call&) {
        return member_answer::error(alpaca_error::not_implemented, "rightascensionrate cannot be set on this mount");
    });
}

// Right ascension in hours from 0 to below 24, declination in degrees from -90 to 90 inclusive;
// either out of range throws invalid_value.
equatorial_position telescope_device::checked_position(double right_ascension, double declination) {
    check_hours(right_ascension, "RightAscension");
    check_range(declination, -90, 90, "Declination");
    return {right_ascension, declination};
}

// Both target values are held by the scope; if either has not been set, value_not_set is thrown.
equatorial_position telescope_device::target() const {
    const std::optional<double> ra = scope_.target_right_ascension();
    const std::optional<double> dec = scope_.target_declination();
    if (!ra || !dec) throw member_failure{alpaca_error::value_not_set, "The target has not been set"};
    return {*ra, *dec};
}

// The target is set before the slew is asked for, so it stays set even if the scope refuses; wait
// makes the reply wait until the mount stops.
member_answer telescope_device::slew(const device_call& call, const equatorial_position& to, bool wait) {
    need_link(call);
    scope_.set_target_right_ascension(to.right_ascension);
    scope_.set_target_declination(to.declination);
    check(scope_.slew_to(to));
    member_answer answer;
    answer.until_slew_ends = wait;
    return answer;
}

// Like slew, a sync also makes these coordinates the target.
member_answer telescope_device::sync(const device_call& call, const equatorial_position& at) {
    need_link(call);
    scope_.set_target_right_ascension(at.right_ascension);
    scope_.set_target_declination(at.declination);
    check(scope_.sync_to(at));
    return member_answer::done();
}

void telescope_device::add_slew_members() {
    const auto coordinates = [](const device_call& call) {
        // Both read before either is checked: a missing one is a bad request.
        const double ra = call.number("RightAscension");
        const double dec = call.number("Declination");
        return checked_position(ra, dec);
    };
    // The synchronous and asynchronous forms differ only in wait, which is true for the
    // synchronous one.
    add_member("slewtocoordinates", {}, [this, coordinates](const device_call& call) {
        return slew(call, coordinates(call), true);
    });
    add_member("slewtocoordinatesasync", {}, [this, coordinates](const device_call& call) {
        return slew(call, coordinates(call), false);
    });
    add_member("slewtotarget", {}, [this](const device_call& call) { return slew(call, target(), true); });
    add_member("slewtotargetasync", {}, [this](const device_call& call) { return slew(call, target(), false); });
    add_member("synctocoordinates", {}, [this, coordinates](const device_call& call) {
        return sync(call, coordinates(call));
    });
    add_member("synctotarget", {}, [this](const device_call& call) { return sync(call, target()); });
    add_member("abortslew", {}, [this](const device_call& call) {
        need_link(call);
        // The deadman is cleared before the abort is sent, whatever the scope then answers.
        if (deadman_ != nullptr) deadman_->forget_all(); // every motion stops
        check(scope_.abort_slew());
        return member_answer::done();
    });
    add_member(
        "targetrightascension",
        [this](const device_call&) {
            // Read without need_link: the value is held by the scope object, not asked of the
            // mount.
            const std::optional<double> ra = scope_.target_right_ascension();
            if (!ra) return member_answer::error(alpaca_error::value_not_set, "TargetRightAscension has not been set");
            return value(*ra);
        },
        [this](const device_call& call) {
            // Setting the target only stores it; nothing moves until a slew to the target.
            const double ra = call.number("TargetRightAscension");
            check_hours(ra, "TargetRightAscension");
            scope_.set_target_right_ascension(ra);
            return member_answer::done();
        });
    add_member(
        "targetdeclination",
        [this](const device_call&) {
            const std::optional<double> dec = scope_.target_declination();
            if (!dec) return member_answer::error(alpaca_error::value_not_set, "TargetDeclination has not been set");
            return value(*dec);
        },
        [this](const device_call& call) {
            const double dec = call.number("TargetDeclination");
            check_range(dec, -90, 90, "TargetDeclination");
            scope_.set_target_declination(dec);
            return member_answer::done();
        });
    // slewsettletime always reads 0 and cannot be set.
    add_member("slewsettletime", constant(0), [](const device_call&) {
        return member_answer::error(alpaca_error::not_implemented, "slewsettletime cannot be set on this mount");
    });
}

void telescope_device::add_motion_members() {
    // For axes 0 and 1, one entry per speed whose Minimum equals its Maximum, so only those exact
    // rates are offered; axis 2 gets an empty list.
    add_member("axisrates", [this](const device_call& call) {
        const std::int32_t axis = call.integer("Axis");
        check_range(axis, 0, 2, "Axis");
        nlohmann::json rates = nlohmann::json::array();
        if (axis < 2)
            for (const axis_speed speed : speeds)
                rates.push_back({{"Maximum", speed_rate(speed)}, {"Minimum", speed_rate(speed)}});
        return value(std::move(rates));
    });
    add_member("moveaxis", {}, [this](const device_call& call) {
        // Axis and Rate are both read before either is checked, as for the coordinates.
        const std::int32_t axis = call.integer("Axis");
        const double rate = call.number("Rate");
        check_range(axis, 0, 2, "Axis");
        if (axis == 2) return member_answer::error(alpaca_error::not_implemented, "This mount has no third axis");
        const axis_speed* chosen = nullptr;
        // The absolute Rate is matched to a speed within a relative 1e-6, and its sign gives the
        // direction; if two speeds share a rate, the later one wins. Example: with guide_rate
        // 0.004, Rate -0.004 picks guide and moves with the direction flag false.
        for (const axis_speed& speed : speeds)
            if (std::fabs(std::fabs(rate) - speed_rate(speed)) <= speed_rate(speed) * 1e-6) chosen = &speed;
        // Rate 0 needs no match: it stops the axis.
        if (rate != 0 && chosen == nullptr)
            throw member_failure{alpaca_error::invalid_value, "Rate is none of the rates axisrates lists"};
        // Ours, sent by the phone page: stop the axis unless the call is
        // renewed within this many milliseconds.
        std::optional<std::int32_t> stop_after;
        // StopAfterMs is read only when there is a deadman; without one it is ignored, and with
        // one it must be from 1 to longest_stop_after.
        if (deadman_ != nullptr && call.parameters.find("StopAfterMs")) {
            stop_after = call.integer("StopAfterMs");
            check_range(*stop_after, 1, longest_stop_after, "StopAfterMs");
        }
        need_link(call);
        // chosen is not null here when rate is not 0, since the unmatched case has already thrown
        // above.
        check(rate == 0 ? scope_.stop_axis(axis) : scope_.move_axis(axis, *chosen, rate > 0));
        // A move with StopAfterMs renews the axis's timed stop; a stop, or a move without it,
        // forgets the axis so no timed stop is left behind.
        if (deadman_ != nullptr) {
            if (rate != 0 && stop_after) deadman_->renew(axis, milliseconds(*stop_after));
            else deadman_->forget(axis);
        }
        return member_answer::done();
    });
    // Tracking rate numbers 0 and 1, sidereal and lunar as the PUT's message names them.
    add_member("trackingrates", constant(nlohmann::json::array({0, 1})));
    add_member(
        "trackingrate", [this](const device_call&) { return value(int(scope_.tracking_rate())); },
        [this](const device_call& call) {
            // Only 0 and 1 are accepted, then passed to the scope as a tracking_choice.
            const std::int32_t rate = call.integer("TrackingRate");
            if (rate != 0 && rate != 1)
                throw member_failure{alpaca_error::invalid_value, "TrackingRate is neither sidereal (0) nor lunar (1)"};
            need_link(call);
            check(scope_.set_tracking_rate(tracking_choice(rate)));
            return member_answer::done();
        });
    // The guide rate of the section "guiding", in degrees per second; it is
    // also the guide key's speed.
    add_member("guideraterightascension", [this](const device_call&) { return value(settings_.guide_rate); },
               [](const device_call&) {
                   return member_answer::error(alpaca_error::not_implemented, "Guide rates cannot be set on this mount");
               });
    add_member("guideratedeclination", [this](const device_call&) { return value(settings_.guide_rate); },
               [](const device_call&) {
                   return member_answer::error(alpaca_error::not_implemented, "Guide rates cannot be set on this mount");
               });
    // Direction must be 0 to 3 and Duration 0 to 10000, both checked before need_link.
    add_member("pulseguide", {}, [this](const device_call& call) {
        const std::int32_t direction = call.integer("Direction");
        const std::int32_t duration = call.integer("Duration");
        check_range(direction, 0, 3, "Direction");
        check_range(duration, 0, 10000, "Duration");
        need_link(call);
        bool busy = false;
        const scope_outcome outcome = scope_.pulse_guide(direction, duration, busy);
        // When the scope reports busy, its reason comes back as invalid_operation, not through
        // check.
        if (busy) throw member_failure{alpaca_error::invalid_operation, outcome.reason};
        check(outcome);
        return member_answer::done();
    });
    // Read without need_link, from the scope object.
    add_member("ispulseguiding", [this](const device_call&) { return value(scope_.pulse_guiding()); });
}

void telescope_device::add_site_members() {
    // Latitude and longitude are held by the scope, while elevation is written into settings_
    // itself.
    add_member(
        "sitelatitude", [this](const device_call&) { return value(scope_.site_latitude()); },
        [this](const device_call& call) {
            const double latitude = call.number("SiteLatitude");
            check_range(latitude, -90, 90, "SiteLatitude");
            scope_.set_site_latitude(latitude);
            return member_answer::done();
        });
    add_member(
        "sitelongitude", [this](const device_call&) { return value(scope_.site_longitude()); },
        [this](const device_call& call) {
            const double longitude = call.number("SiteLongitude");
            check_range(longitude, -180, 180, "SiteLongitude");
            scope_.set_site_longitude(longitude);
            return member_answer::done();
        });
    add_member(
        "siteelevation", [this](const device_call&) { return value(settings_.site_elevation); },
        [this](const device_call& call) {
            const double elevation = call.number("SiteElevation");
            // Elevation is accepted from -300 to 10000.
            check_range(elevation, -300, 10000, "SiteElevation");
            settings_.site_elevation = elevation;
            return member_answer::done();
        });
    add_member("utcdate", [this](const device_call&) { return value(utc_date_text(scope_.utc_now())); },
               [](const device_call&) {
                   return member_answer::error(alpaca_error::not_implemented, "The clock is the server's own");
               });
    // The site longitude counts east positive: at J2000.0 with longitude 15, Greenwich gives
    // 18.6974 h and the site 19.6974 h.
    add_member("siderealtime", [this](const device_call&) {
        return value(local_sidereal_hours(scope_.utc_now(), scope_.site_longitude()));
    });
}

void telescope_device::add_unsupported_members() {
    for (const char* name : {"alignmentmode", "aperturearea", "aperturediameter", "focallength"})
        add_not_implemented(name, true, false);
    add_not_implemented("doesrefraction", true, true);
    add_not_implemented("sideofpier", true, true);
    // Both coordinates are read before refusing, so the parameters are still checked.
    add_member("destinationsideofpier", [](const device_call& call) {
        call.number("RightAscension");
        call.number("Declination");
        return member_answer::error(alpaca_error::not_implemented, "This mount reports no side of pier");
    });
    for (const char* name : {"findhome", "park", "unpark", "setpark", "slewtoaltaz", "slewtoaltazasync", "synctoaltaz"})
        add_not_implemented(name, false, true);
}

// Any failed read ends the whole state; one clock reading feeds SiderealTime, UTCDate and
// TimeStamp, so the three agree.
nlohmann::json telescope_device::operational_state(const device_call& call) {
    need_link(call);
    equatorial_position sky;
    check(scope_.read_equatorial(sky));
    horizontal_position ground;
    check(scope_.read_horizontal(ground));
    bool slewing = false;
    check(scope_.read_slewing(slewing));
    const utc_clock_time now = scope_.utc_now();
    return nlohmann::json::array({
        state_item("Altitude", ground.altitude),
        state_item("AtHome", false),
        state_item("AtPark", false),
        state_item("Azimuth", ground.azimuth),
        state_item("Declination", sky.declination),
        state_item("RightAscension", sky.right_ascension),
        state_item("SiderealTime", local_sidereal_hours(now, scope_.site_longitude())),
        state_item("Slewing", slewing),
        state_item("Tracking", true),
        state_item("UTCDate", utc_date_text(now)),
        state_item("TimeStamp", utc_date_text(now)),
    });
}
