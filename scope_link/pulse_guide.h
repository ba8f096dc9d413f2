// Pulse guiding: the short corrections at the guide rate that a guiding
// program (PHD2, NINA, Ekos) sends while a long exposure runs, one axis at a
// time or both at once. One service for every front end. A timed pulse sets
// the guide rate, starts the move and, at its deadline, sends the stop from
// the event loop's timer; a pulse in the scope is one ":MgnDDDD#" that the
// scope times itself. While a timed pulse runs, tell lets no operation start
// that could still be on the line at the pulse's deadline (may_start).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loop/timer.h"
#include "platform/clock.h"

class ini_file;
class link_ports;
class scope_operations;
class serial_link;

enum class sky_direction { north, south, east, west };
inline constexpr sky_direction sky_directions[] = {sky_direction::north, sky_direction::south, sky_direction::east,
                                                  sky_direction::west};
// "north" … "west", as operation names and texts spell them.
const char* direction_name(sky_direction direction);

// How a pulse is made: by our own stop at the deadline, or by the scope.
enum class pulse_method { timed, in_scope };

// The section "guiding" of server.ini.
struct pulse_settings {
    pulse_method method = pulse_method::timed;
    // The guide rate the scope is set to, as a share of the sidereal rate;
    // front ends report it (Alpaca's guide rates), the scope keeps its own.
    double guide_rate = 0.5;

    void load(const ini_file& file);
    void save(ini_file& file) const;
};

// Why a pulse was not made.
enum class pulse_refusal {
    none,
    bad_duration, // outside 0 to max_duration
    axis_busy,    // that axis is pulsing already
    slewing,      // a goto is under way
    scope_failed, // the link did not take the move
};

struct pulse_outcome {
    pulse_refusal refusal = pulse_refusal::none;
    std::string reason; // for the status log and the clients: "axis north-south is pulsing"

    bool ok() const { return refusal == pulse_refusal::none; }
};

// Which axes are pulsing now.
struct pulses_under_way {
    bool north_south = false;
    bool east_west = false;

    bool any() const { return north_south || east_west; }
};

class pulse_guide {
public:
    static constexpr int max_duration = 10000; // ms

    // All must outlive the service.
    pulse_guide(event_loop& loop, scope_operations& scope, serial_link& link, const link_ports& ports);

    // Starts a pulse of `duration` ms; 0 does nothing and succeeds.
    pulse_outcome pulse(sky_direction direction, int duration);
    pulses_under_way pulsing() const;

    // ---- what tell asks before each operation ----
    enum class verdict {
        start,  // run it
        refuse, // it could still be on the line at a timed pulse's deadline
        hold,   // a rate chosen during a timed pulse: not sent, set once it is over
    };
    // Ends the pulses that the operation ends (a goto, an abort, a move or
    // stop on that axis, a disconnect), with their stops sent, and says
    // what becomes of the operation. Stops always start: refusing one would
    // leave something running.
    verdict may_start(std::string_view operation, milliseconds serial_time);
    // After the operation: a rate it chose is the one set again after pulses.
    void finished(std::string_view operation, bool ok);

    // Posts `then` to the event loop once the next stop of a pulse has been
    // sent (a request that waited for the line); false when no pulse runs.
    bool after_next_stop(std::function<void()> then);

    // Ends every pulse now, with its stop sent (before the link closes).
    void end_all(std::string_view why);

    // The earliest deadline of a timed pulse under way; reads end by it.
    std::optional<milliseconds> next_deadline() const;

    pulse_settings settings;
    // Off only for the benchmark's naive baseline: operations start whatever
    // the deadlines, and a stop waits for the one on the line.
    bool keep_deadlines = true;

private:
    struct axis_pulse {
        bool running = false;
        bool timed = false;
        sky_direction direction = sky_direction::north;
        milliseconds deadline{0};
    };

    static int axis_of(sky_direction direction);
    timer& timer_of(int axis);
    // The link's reads end by the earliest deadline.
    void deadlines_changed();
    // Sends the stop of the axis's pulse now; the rate chosen before is set
    // again once no timed pulse is left.
    void end(int axis, std::string_view why);
    void deadline_reached(int axis);
    void restore_rate();
    void release_waiting();
    // One command of the table, sent as its own operation, never refused.
    bool send(const std::string& operation);
    pulse_outcome refuse(pulse_refusal why, const std::string& reason) const;

    event_loop& loop_;
    scope_operations& scope_;
    serial_link& link_;
    const link_ports& ports_;
    std::array<axis_pulse, 2> axes_{};
    timer north_south_timer_;
    timer east_west_timer_;
    // The speed operation ("speed_move") a panel or client chose last.
    std::optional<std::string> chosen_rate_;
    std::vector<std::function<void()>> after_stop_;
};
