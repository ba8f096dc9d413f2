// What the Alpaca devices ask of the rest of the server: the shared link,
// the control gate, the scope state and the scope operations, seen through
// one narrow door. The program implements it over the core, so that every
// front end reaches the scope the same way; tests put a fake in its place.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// How a call that reached the scope went.
enum class focus_pace { chosen, slowest, fastest };

struct scope_outcome {
    bool ok = true;
    // When not ok: the scope's own reason ("Object Below Horizon") or a
    // short one of ours ("No answer from the scope").
    std::string reason;

    static scope_outcome failed(std::string why) { return {false, std::move(why)}; }
};

struct equatorial_position {
    double right_ascension = 0; // hours
    double declination = 0;     // degrees
};

struct horizontal_position {
    double altitude = 0; // degrees
    double azimuth = 0;  // degrees, north through east
};

// The four speeds of an LX200's motion keys.
enum class axis_speed { guide, centre, move, slew };

// The tracking rates the scope can be set to, numbered as Alpaca does.
enum class tracking_choice { sidereal = 0, lunar = 1 };

using utc_clock_time = std::chrono::sys_time<std::chrono::milliseconds>;

class alpaca_scope {
public:
    // ---- the link, one for every client and front end ----
    virtual bool link_open() const = 0;
    // Between a claim that found the link closed and the end of "connect".
    virtual bool link_opening() const = 0;
    // The client wants the link: it is opened (after the reply) when closed.
    virtual void claim_link(std::uint32_t client) = 0;
    // The client's claim ends; the link stays open for the others.
    virtual void release_link(std::uint32_t client) = 0;
    // Before a call that reaches the scope: it counts as "play".
    virtual void take_control(std::uint32_t client) = 0;

    // ---- position and motion ----
    // Answered from a recent reading when there is one.
    virtual scope_outcome read_equatorial(equatorial_position& at) = 0;
    virtual scope_outcome read_horizontal(horizontal_position& at) = 0;
    // True from an accepted slew until the mount says it has stopped.
    virtual scope_outcome read_slewing(bool& slewing) = 0;
    virtual scope_outcome slew_to(const equatorial_position& target) = 0;
    virtual scope_outcome sync_to(const equatorial_position& position) = 0;
    virtual scope_outcome abort_slew() = 0;
    // Axis 0 (right ascension: positive east) or 1 (declination: positive
    // north) set moving at one of the four speeds, or stopped; the other
    // axis is left as it is.
    virtual scope_outcome move_axis(int axis, axis_speed speed, bool positive) = 0;
    virtual scope_outcome stop_axis(int axis) = 0;

    // ---- the goto target, shared with the other front ends ----
    virtual std::optional<double> target_right_ascension() const = 0;
    virtual std::optional<double> target_declination() const = 0;
    virtual void set_target_right_ascension(double hours) = 0;
    virtual void set_target_declination(double degrees) = 0;

    // ---- tracking ----
    virtual tracking_choice tracking_rate() const = 0;
    virtual scope_outcome set_tracking_rate(tracking_choice rate) = 0;

    // ---- the site, as the location panel holds it, and the clock ----
    virtual double site_latitude() const = 0;  // degrees, north positive
    virtual double site_longitude() const = 0; // degrees, east positive
    virtual void set_site_latitude(double degrees) = 0;
    virtual void set_site_longitude(double degrees) = 0;
    virtual utc_clock_time utc_now() const = 0;

    // ---- guiding ----
    // A guide pulse (Direction 0 north, 1 south, 2 east, 3 west) of the
    // duration in ms, timed by the server; busy is set when it was refused
    // because that axis is pulsing or a goto is under way.
    virtual scope_outcome pulse_guide(int direction, int milliseconds, bool& busy) = 0;
    // From the moment a pulse is accepted until its stop has been sent.
    virtual bool pulse_guiding() const = 0;

    // ---- the focuser ----
    // Runs it for the time at the focus panel's chosen speed, or at its
    // slowest or fastest (the phone page's two); the panel's timed stop
    // ends the run.
    virtual scope_outcome focus(bool outward, int milliseconds, focus_pace pace) = 0;
    virtual scope_outcome halt_focus() = 0;
    virtual bool focus_moving() const = 0;

protected:
    ~alpaca_scope() = default;
};
