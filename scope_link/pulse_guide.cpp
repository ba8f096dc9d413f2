#include "scope_link/pulse_guide.h"

#include <algorithm>

#include "scope_link/scope_operations.h"
#include "settings/settings_file.h"

namespace {

constexpr std::string_view guiding_section = "guiding";

const char* axis_name(int axis) { return axis == 0 ? "north-south" : "east-west"; }

bool ends_every_pulse(std::string_view operation) {
    return operation == "goto_ra_dec" || operation == "goto_az_alt" || operation == "stop_all" ||
           operation == "stop_move" || operation == "connect" || operation == "disconnect";
}

// "move_north", "stop_east": the direction whose axis the operation moves or stops.
std::optional<sky_direction> axis_operation(std::string_view operation) {
    for (const sky_direction d : sky_directions)
        for (const char* verb : {"move_", "stop_"})
            if (operation == std::string(verb) + direction_name(d)) return d;
    return std::nullopt;
}

} // namespace

const char* direction_name(sky_direction direction) {
    switch (direction) {
    case sky_direction::north: return "north";
    case sky_direction::south: return "south";
    case sky_direction::east: return "east";
    case sky_direction::west: return "west";
    }
    return "north";
}

void pulse_settings::load(const ini_file& file) {
    method = file.read_string(guiding_section, "pulse_method", "timed") == "scope" ? pulse_method::in_scope
                                                                                  : pulse_method::timed;
    guide_rate = file.read_float(guiding_section, "guide_rate", 0.5);
    // A rate the scope cannot guide at is a typing slip; the default stands.
    if (!(guide_rate > 0 && guide_rate <= 1)) guide_rate = 0.5;
}

void pulse_settings::save(ini_file& file) const {
    file.write_string(guiding_section, "pulse_method", method == pulse_method::in_scope ? "scope" : "timed");
    file.write_float(guiding_section, "guide_rate", guide_rate);
}

pulse_guide::pulse_guide(event_loop& loop, scope_operations& scope, serial_link& link,
                         const link_ports& ports)
    : loop_(loop), scope_(scope), link_(link), ports_(ports), north_south_timer_(loop, "pulse_north_south"),
      east_west_timer_(loop, "pulse_east_west") {
    north_south_timer_.on_timer = [this] { deadline_reached(0); };
    east_west_timer_.on_timer = [this] { deadline_reached(1); };
    // A stop waits for no client's queued requests.
    north_south_timer_.urgent = east_west_timer_.urgent = true;
}

int pulse_guide::axis_of(sky_direction direction) {
    return direction == sky_direction::north || direction == sky_direction::south ? 0 : 1;
}

timer& pulse_guide::timer_of(int axis) { return axis == 0 ? north_south_timer_ : east_west_timer_; }

pulses_under_way pulse_guide::pulsing() const { return {axes_[0].running, axes_[1].running}; }

std::optional<milliseconds> pulse_guide::next_deadline() const {
    std::optional<milliseconds> first;
    for (const axis_pulse& a : axes_)
        if (a.running && a.timed && (!first || a.deadline < *first)) first = a.deadline;
    return first;
}

void pulse_guide::deadlines_changed() { link_.reads_end_by = keep_deadlines ? next_deadline() : std::nullopt; }

bool pulse_guide::send(const std::string& operation) {
    tscope_object ignored;
    return scope_.tell_unguarded(operation, ignored).starts_with("ok");
}

pulse_outcome pulse_guide::refuse(pulse_refusal why, const std::string& reason) const {
    ports_.status().update_status_log_always("pulse refused : " + reason);
    return {why, reason};
}

pulse_outcome pulse_guide::pulse(sky_direction direction, int duration) {
    const std::string name = direction_name(direction);
    if (duration < 0 || duration > max_duration)
        return refuse(pulse_refusal::bad_duration, "duration out of range : " + std::to_string(duration));
    if (duration == 0) return {};
    const int axis = axis_of(direction);
    if (axes_[axis].running)
        return refuse(pulse_refusal::axis_busy, std::string("axis ") + axis_name(axis) + " is pulsing");
    if (scope_.slew_under_way()) {
        // Nobody may have asked since the goto: the scope is asked now, and
        // its answer ends the slew when it is at rest.
        tscope_object at;
        scope_.tell_unguarded("stopped", at);
        if (scope_.slew_under_way()) return refuse(pulse_refusal::slewing, "a goto is under way");
    }

    const bool timed = settings.method == pulse_method::timed;
    const bool rate_set = timed && !(axes_[1 - axis].running && axes_[1 - axis].timed);
    if (rate_set && !send("speed_guide")) return refuse(pulse_refusal::scope_failed, "guide rate not set");
    const std::string started = timed ? "move_" + name : "pulse_" + name + "(duration=" + std::to_string(duration) + ")";
    if (!send(started)) {
        if (rate_set) restore_rate();
        return refuse(pulse_refusal::scope_failed, "pulse " + name + " not sent");
    }

    // The pulse lasts from the moment its command reaches the scope; the
    // stop is written so that it reaches the scope `duration` later.
    milliseconds deadline = link_.written_bytes_arrive() + milliseconds(duration);
    if (timed) {
        const std::optional<command_record> stop = scope_.commands.find("stop_" + name);
        deadline -= link_.transit(stop ? stop->write.size() : 0);
    }
    axes_[axis] = {.running = true, .timed = timed, .direction = direction, .deadline = deadline};
    timer& stop_timer = timer_of(axis);
    stop_timer.set_interval(int(std::max<long long>((deadline - link_.clock().now()).count(), 1)));
    stop_timer.start();
    deadlines_changed();
    ports_.update_status_log("pulse " + name + " " + std::to_string(duration) + " ms" + (timed ? "" : " in the scope"));
    return {};
}

void pulse_guide::deadline_reached(int axis) {
    timer_of(axis).stop();
    axis_pulse& a = axes_[axis];
    if (!a.running) return;
    if (!a.timed) {
        // The scope has ended it by itself.
        a.running = false;
        ports_.update_status_log(std::string("pulse ") + direction_name(a.direction) + " : ended in the scope");
        release_waiting();
        return;
    }
    const milliseconds late = link_.clock().now() - a.deadline;
    end(axis, "deadline, " + std::to_string(late.count()) + " ms late");
}

void pulse_guide::end(int axis, std::string_view why) {
    axis_pulse& a = axes_[axis];
    if (!a.running) return;
    timer_of(axis).stop();
    a.running = false;
    deadlines_changed();
    const std::string name = direction_name(a.direction);
    const std::string stop = "stop_" + name;
    if (!send(stop)) {
        // A link that failed during the pulse (a read or write error closes
        // the port) is opened again for the stop: a move that is never
        // stopped runs the mount away.
        ports_.status().update_status_log_always("pulse " + name + " : the link failed, opening it again for the stop");
        if (!scope_.reopen_port() || !send(stop))
            ports_.status().update_status_log_always("pulse " + name + " : stop not sent !!! failed !!!");
    }
    ports_.update_status_log("pulse " + name + " : stopped (" + std::string(why) + ")");
    if (a.timed && !(axes_[1 - axis].running && axes_[1 - axis].timed)) restore_rate();
    release_waiting();
}

void pulse_guide::release_waiting() {
    // Posted, not run: a stop may be sent from inside another operation.
    for (std::function<void()>& then : after_stop_) loop_.post(std::move(then));
    after_stop_.clear();
}

bool pulse_guide::after_next_stop(std::function<void()> then) {
    if (!pulsing().any()) return false;
    after_stop_.push_back(std::move(then));
    return true;
}

void pulse_guide::end_all(std::string_view why) {
    for (int axis : {0, 1}) end(axis, why);
}

void pulse_guide::restore_rate() {
    if (chosen_rate_) send(*chosen_rate_);
}

pulse_guide::verdict pulse_guide::may_start(std::string_view operation, milliseconds serial_time) {
    if (!pulsing().any() || operation == "pulse_guide") return verdict::start;
    if (ends_every_pulse(operation)) {
        end_all(operation);
        return verdict::start;
    }
    if (const std::optional<sky_direction> d = axis_operation(operation)) {
        end(axis_of(*d), operation);
        return verdict::start;
    }
    const bool timed = (axes_[0].running && axes_[0].timed) || (axes_[1].running && axes_[1].timed);
    if (timed && operation.starts_with("speed_")) {
        // Sent now it would change the pulse's own rate: it is set once the
        // pulses are over, as the rate chosen last.
        chosen_rate_ = std::string(operation);
        return verdict::hold;
    }
    // Whatever stops something starts, however close the deadline: it
    // takes a few milliseconds of the line. "stopped" stops nothing: it
    // asks the scope and waits for the answer, as any read does.
    if (operation.starts_with("stop") && operation != "stopped") return verdict::start;
    const std::optional<milliseconds> deadline = next_deadline();
    if (keep_deadlines && deadline && link_.clock().now() + serial_time > *deadline) return verdict::refuse;
    return verdict::start;
}

void pulse_guide::finished(std::string_view operation, bool ok) {
    if (ok && operation.starts_with("speed_")) chosen_rate_ = std::string(operation);
}
