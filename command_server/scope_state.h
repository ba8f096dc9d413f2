// What every front end but our own protocol knows of the scope, and the one
// door through which it reads or moves it: the last positions read with
// their times, whether a goto is under way, the target, the tracking rate
// chosen, and the pulses under way. Polls from many clients share one read
// of the scope; goto, sync, stop, the moves and the guide pulses build their
// operation texts here, once.
// Our own clients' requests read the scope every time and do not pass here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "scope_link/orb_server_object.h"
#include "scope_link/pulse_guide.h"

class scope_teller;

// What one operation came to: its result text ("ok", "fail", "fail : " and
// the reason), the scope's last answer as it came ("1Object Below
// Horizon#"), and the operation's result object.
struct scope_reply {
    std::string result;
    std::string said;
    tscope_object object;

    bool ok() const { return result.starts_with("ok"); }
    // The reason after "fail : "; empty when the failure gave none.
    std::string reason() const;
    // Why a goto was refused: what the scope said ("Object Below Horizon"
    // of "1Object Below Horizon#"), else the operation's reason, else
    // "Slew refused".
    std::string slew_refusal() const;
};

// A position as the scope reported it: ra and dec, or alt and az, in the
// object's fields. Stale once a read of it has failed or the scope has been
// told to move since.
struct position_reading {
    tscope_object at;
    milliseconds read_at{0};
    bool stale = false;
};

// The answer to a poll: reply.ok() when reading is no older than asked;
// otherwise the failure, and the last good reading (marked stale) if the
// scope was ever read.
struct position_answer {
    scope_reply reply;
    std::optional<position_reading> reading;
};

enum class position_frame { equatorial, horizontal };
enum class move_speed { guide, center, move, slew };
enum class tracking_rate { sidereal, lunar };

class scope_state {
public:
    // Both must outlive the state.
    scope_state(scope_teller& scope, const program_clock& clock) : scope_(scope), clock_(clock) {}

    // The last reading when it is younger than max_age and nothing has
    // moved the scope since; otherwise one read of the scope, kept for the
    // next callers. While a pulse runs, the last reading whatever its age:
    // the line is kept free for the pulse's stop.
    position_answer position(position_frame frame, milliseconds max_age);

    // ---- what moves the scope ----
    // A goto accepted sets slewing; only "stopped" clears it.
    scope_reply go_to(double ra, double dec);
    scope_reply sync(double ra, double dec);
    scope_reply stop();
    scope_reply move(sky_direction direction);
    scope_reply stop_moving(sky_direction direction);
    scope_reply set_move_speed(move_speed speed);
    scope_reply track(tracking_rate rate);
    // Runs the focuser (direction '+' or '-', as the focus operation takes
    // it) at the speed for the time, which the operation keeps within the
    // focus panel's limits; the panel's timed stop ends the run.
    scope_reply focus(int speed, char direction, int milliseconds);
    scope_reply stop_focus();
    // Asks the scope whether it still moves: object.moving; a scope at rest
    // ends the slew. While a pulse runs (none is made during a goto) the
    // answer is the slew's state, without asking.
    scope_reply stopped();
    // A guide pulse of `duration` ms; the reason after "fail : " when refused.
    scope_reply pulse(sky_direction direction, int duration);
    pulses_under_way pulsing() const;

    bool connected() const;
    scope_reply connect();

    // ---- the target: set field by field, as clients send it ----
    void set_target_ra(double hours) { target_ra_ = hours; }
    void set_target_dec(double degrees) { target_dec_ = degrees; }
    std::optional<double> target_ra() const { return target_ra_; }
    std::optional<double> target_dec() const { return target_dec_; }
    bool has_target() const { return target_ra_ && target_dec_; }

    // A goto accepted here, or one the scope link saw from any other door
    // (our protocol, the panels), that "stopped" has not yet ended.
    bool slewing() const;
    // None until a rate has been chosen through this door.
    std::optional<tracking_rate> tracking() const { return tracking_; }

private:
    // Every operation a front end runs passes here, one at a time.
    scope_reply run(std::string_view operation);
    // After anything that moves the scope or changes what it reports.
    void mark_readings_stale();

    scope_teller& scope_;
    const program_clock& clock_;
    std::optional<position_reading> equatorial_;
    std::optional<position_reading> horizontal_;
    std::optional<double> target_ra_;
    std::optional<double> target_dec_;
    bool slewing_ = false;
    std::optional<tracking_rate> tracking_;
};
