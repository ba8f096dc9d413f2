/*
 * Implements alpaca_scope by forwarding each call to scope_state, the control gate and the panels,
 * and turns every scope_reply into a scope_outcome through outcome_of. A link claim takes control
 * by ClientID. A closed link is opened by a task posted to the loop, so the claiming call is
 * answered before connect runs. Slewing polls are limited by position_age, and slew_to resets that
 * limit so the first poll after a goto asks the scope. Focus runs take their speed from the panels
 * and stretch the panel's timed stop.
 */
#include "alpaca/core_scope.h"

#include <string>

#include "text/number_text.h"

namespace {

// A failed operation as Alpaca reports it: the scope's own refusal when it
// gave one ("1Object Below Horizon#"), else the link's reason, else ours.
scope_outcome outcome_of(const scope_reply& reply, const char* fallback) {
    if (reply.ok()) return {};
    const std::string& said = reply.said;
    // A reply starting with '1' or '2' carries the scope's own text: "1Object Below Horizon#"
    // gives "Object Below Horizon", and without a '#' the rest of the reply is kept.
    if (said.size() > 1 && (said[0] == '1' || said[0] == '2')) {
        const std::size_t end = said.find('#');
        return scope_outcome::failed(said.substr(1, end == std::string::npos ? end : end - 1));
    }
    const std::string reason = reply.reason();
    return scope_outcome::failed(reason.empty() ? fallback : reason);
}

move_speed speed_of(axis_speed speed) {
    switch (speed) {
    case axis_speed::guide: return move_speed::guide;
    case axis_speed::centre: return move_speed::center;
    case axis_speed::move: return move_speed::move;
    case axis_speed::slew: return move_speed::slew;
    }
    // Reached only for a value outside the four named speeds.
    return move_speed::guide;
}

} // namespace

core_scope::core_scope(scope_state& state, control_gate& gate, alpaca_panels& panels, event_loop& loop,
                       const program_clock& clock, milliseconds position_age)
    : state_(state), gate_(gate), panels_(panels), loop_(loop), clock_(clock), position_age_(position_age) {}

bool core_scope::link_open() const { return state_.connected(); }

void core_scope::claim_link(std::uint32_t client) {
    take_control(client);
    // A second claim while the posted connect is pending posts nothing more.
    if (state_.connected() || opening_) return;
    // Answered at once; "connect" runs after the reply, and connecting
    // reads true until it has.
    opening_ = true;
    loop_.post([this] {
        state_.connect();
        opening_ = false;
    });
}

void core_scope::release_link(std::uint32_t client) { sessions_.erase(client); }

void core_scope::take_control(std::uint32_t client) {
    // operator[] makes a session the first time a ClientID calls, so each client keeps its own
    // control_session until release_link erases it.
    gate_.take(sessions_[client], "Alpaca", std::to_string(client));
}

scope_outcome core_scope::read_equatorial(equatorial_position& at) {
    const position_answer answer = state_.position(position_frame::equatorial, position_age_);
    if (!answer.reply.ok()) return outcome_of(answer.reply, "The scope did not answer");
    at = {answer.reading->at.ra, answer.reading->at.dec};
    return {};
}

scope_outcome core_scope::read_horizontal(horizontal_position& at) {
    const position_answer answer = state_.position(position_frame::horizontal, position_age_);
    if (!answer.reply.ok()) return outcome_of(answer.reply, "The scope did not answer");
    at = {answer.reading->at.alt, answer.reading->at.az};
    return {};
}

scope_outcome core_scope::read_slewing(bool& slewing) {
    // Only a slew under way asks the scope, at most once per position age.
    if (state_.slewing() && (last_stop_check_.count() < 0 || clock_.now() - last_stop_check_ >= position_age_)) {
        last_stop_check_ = clock_.now();
        const scope_reply reply = state_.stopped();
        if (!reply.ok()) return outcome_of(reply, "The scope did not say whether it moves");
    }
    slewing = state_.slewing();
    return {};
}

scope_outcome core_scope::slew_to(const equatorial_position& target) {
    last_stop_check_ = milliseconds(-1);
    return outcome_of(state_.go_to(target.right_ascension, target.declination), "Slew refused");
}

scope_outcome core_scope::sync_to(const equatorial_position& position) {
    return outcome_of(state_.sync(position.right_ascension, position.declination), "Sync refused");
}

scope_outcome core_scope::abort_slew() { return outcome_of(state_.stop(), "Stop refused"); }

scope_outcome core_scope::move_axis(int axis, axis_speed speed, bool positive) {
    // The speed is set before the direction; a refused speed skips the move.
    const scope_outcome set = outcome_of(state_.set_move_speed(speed_of(speed)), "Speed refused");
    if (!set.ok) return set;
    const sky_direction direction = axis == 0 ? (positive ? sky_direction::east : sky_direction::west)
                                              : (positive ? sky_direction::north : sky_direction::south);
    return outcome_of(state_.move(direction), "Move refused");
}

scope_outcome core_scope::stop_axis(int axis) {
    const sky_direction one = axis == 0 ? sky_direction::east : sky_direction::north;
    const sky_direction other = axis == 0 ? sky_direction::west : sky_direction::south;
    // Both directions of the axis are stopped, the second even if the first was refused; the first
    // failure is the one returned.
    const scope_outcome first = outcome_of(state_.stop_moving(one), "Stop refused");
    const scope_outcome second = outcome_of(state_.stop_moving(other), "Stop refused");
    return first.ok ? second : first;
}

tracking_choice core_scope::tracking_rate() const {
    return state_.tracking() == tracking_rate::lunar ? tracking_choice::lunar : tracking_choice::sidereal;
}

scope_outcome core_scope::set_tracking_rate(tracking_choice rate) {
    return outcome_of(state_.track(rate == tracking_choice::lunar ? tracking_rate::lunar : tracking_rate::sidereal),
                      "Tracking rate refused");
}

utc_clock_time core_scope::utc_now() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

scope_outcome core_scope::focus(bool outward, int milliseconds, focus_pace pace) {
    const int speed = pace == focus_pace::slowest   ? panels_.slowest_focus_speed()
                      : pace == focus_pace::fastest ? panels_.fastest_focus_speed()
                                                    : panels_.focus_speed();
    // Meade's ":F-#" moves away from the objective: the operation's "-".
    const scope_outcome outcome = outcome_of(state_.focus(speed, outward ? '-' : '+', milliseconds), "Focus refused");
    // Only a run the panel is already timing has its timed stop stretched by this duration.
    if (outcome.ok && panels_.focus_running()) panels_.stretch_focus_stop(milliseconds);
    return outcome;
}

scope_outcome core_scope::halt_focus() {
    // The panel's pending timed stop is cancelled before the scope is told to stop.
    panels_.cancel_focus_stop();
    return outcome_of(state_.stop_focus(), "Focus stop refused");
}

scope_outcome core_scope::pulse_guide(int direction, int milliseconds, bool& busy) {
    static constexpr sky_direction directions[] = {sky_direction::north, sky_direction::south, sky_direction::east,
                                                   sky_direction::west};
    const scope_reply reply = state_.pulse(directions[direction], milliseconds);
    const std::string reason = reply.reason();
    // busy is read from the link's reason text, so it depends on those exact wordings; any other
    // refusal leaves busy false.
    busy = !reply.ok() && (reason == "a goto is under way" || reason.ends_with(" is pulsing"));
    return outcome_of(reply, "The pulse was not sent");
}
