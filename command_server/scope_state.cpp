/*
 * Passes every front-end operation to the scope through run(), which returns the result text, the
 * scope's raw answer and the result object, and keeps the last equatorial and horizontal readings.
 * Each goto, sync, stop, move, stop of a move and connect marks both readings stale, so the next
 * position() call reads the scope again. An accepted goto sets slewing_, which stopped() clears
 * once the scope reports rest. While a guide pulse runs, position() and stopped() answer from kept
 * state without running an operation.
 */
#include "command_server/scope_state.h"

#include "scope_link/scope_operations.h"
#include "text/number_text.h"

namespace {

// Any value outside the enum falls back to "guide".
const char* speed_name(move_speed speed) {
    switch (speed) {
    case move_speed::guide: return "guide";
    case move_speed::center: return "center";
    case move_speed::move: return "move";
    case move_speed::slew: return "slew";
    }
    return "guide";
}

std::string coordinates(double ra, double dec) {
    return "(ra=" + format_general_number(ra) + ",dec=" + format_general_number(dec) + ")";
}

} // namespace

// "fail : pulse guiding" gives "pulse guiding"; a plain "fail" gives an empty string.
std::string scope_reply::reason() const {
    constexpr std::string_view marker = "fail : ";
    return result.starts_with(marker) ? result.substr(marker.size()) : std::string();
}

std::string scope_reply::slew_refusal() const {
    // For "1Object Below Horizon#" the '#' is at index 21, so substr(1, 20) yields "Object Below
    // Horizon"; without a '#', npos takes the rest of the text.
    if (said.size() > 1 && (said[0] == '1' || said[0] == '2')) {
        const std::size_t end = said.find('#');
        return said.substr(1, end == std::string::npos ? end : end - 1);
    }
    const std::string why = reason();
    return why.empty() ? "Slew refused" : why;
}

scope_reply scope_state::run(std::string_view operation) {
    // The scope link refuses an operation that could outlast a pulse's
    // deadline ("fail : pulse guiding"); reads avoid it by answering from
    // the readings while a pulse runs.
    scope_reply reply;
    // tell fills reply.object and returns the result text, and the raw answer is taken right after
    // it.
    reply.result = scope_.tell(operation, reply.object);
    reply.said = scope_.last_answer();
    return reply;
}

void scope_state::mark_readings_stale() {
    for (std::optional<position_reading>* reading : {&equatorial_, &horizontal_})
        if (*reading) (*reading)->stale = true;
}

position_answer scope_state::position(position_frame frame, milliseconds max_age) {
    std::optional<position_reading>& kept = frame == position_frame::equatorial ? equatorial_ : horizontal_;
    const milliseconds now = clock_.now();
    // A fresh reading younger than max_age is returned, and so is any kept reading, stale or old,
    // while a pulse runs; this answer has an empty said.
    if (kept && ((!kept->stale && now - kept->read_at < max_age) || pulsing().any()))
        return {{.result = "ok", .said = {}, .object = kept->at}, kept};
    scope_reply reply = run(frame == position_frame::equatorial ? "get_ra_dec" : "get_az_alt");
    if (reply.ok())
        kept = position_reading{reply.object, now, false};
    else if (kept)
        // The last good reading stays, never a failed read's empty object.
        kept->stale = true;
    return {std::move(reply), kept};
}

scope_reply scope_state::go_to(double ra, double dec) {
    scope_reply reply = run("goto_ra_dec" + coordinates(ra, dec));
    mark_readings_stale();
    // Readings go stale whatever the outcome, but slewing_ is set only when the goto is accepted.
    if (reply.ok()) slewing_ = true;
    return reply;
}

scope_reply scope_state::sync(double ra, double dec) {
    scope_reply reply = run("align" + coordinates(ra, dec));
    mark_readings_stale();
    return reply;
}

scope_reply scope_state::stop() {
    scope_reply reply = run("stop_all");
    mark_readings_stale();
    return reply;
}

scope_reply scope_state::move(sky_direction direction) {
    scope_reply reply = run(std::string("move_") + direction_name(direction));
    mark_readings_stale();
    return reply;
}

scope_reply scope_state::stop_moving(sky_direction direction) {
    scope_reply reply = run(std::string("stop_") + direction_name(direction));
    mark_readings_stale();
    return reply;
}

// A change of speed leaves the readings as they are.
scope_reply scope_state::set_move_speed(move_speed speed) { return run(std::string("speed_") + speed_name(speed)); }

scope_reply scope_state::track(tracking_rate rate) {
    scope_reply reply = run(rate == tracking_rate::lunar ? "lunar_tracking" : "default_tracking");
    // The rate is recorded only when the scope accepts it, so a refused change keeps the previous
    // choice.
    if (reply.ok()) tracking_ = rate;
    return reply;
}

scope_reply scope_state::focus(int speed, char direction, int milliseconds) {
    return run("focus(speed=" + std::to_string(speed) + ",dir=" + std::string(1, direction) +
               ",timeout=" + std::to_string(milliseconds) + ")");
}

scope_reply scope_state::stop_focus() { return run("stop_focus"); }

scope_reply scope_state::stopped() {
    if (pulsing().any()) {
        // The answer is built here without an operation, so slewing_ cannot be cleared while a
        // pulse runs.
        scope_reply answer{.result = "ok", .said = {}, .object = {}};
        answer.object.moving = slewing();
        return answer;
    }
    scope_reply reply = run("stopped");
    // Only a successful reply that reports no motion ends the slew; a failed query keeps slewing_
    // set.
    if (reply.ok() && !reply.object.moving) slewing_ = false;
    return reply;
}

scope_reply scope_state::pulse(sky_direction direction, int duration) {
    return run(std::string("pulse_guide(direction=") + direction_name(direction) +
               ",duration=" + std::to_string(duration) + ")");
}

pulses_under_way scope_state::pulsing() const { return scope_.pulsing(); }

// True from this object's own flag or from a slew the scope link reports.
bool scope_state::slewing() const { return slewing_ || scope_.slew_under_way(); }

bool scope_state::connected() const { return scope_.connected(); }

scope_reply scope_state::connect() {
    scope_reply reply = run("connect");
    mark_readings_stale();
    return reply;
}
