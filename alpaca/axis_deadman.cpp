/*
 * Keeps one timer per axis. Each timer fires once, since its handler stops it before calling the
 * stop callback, and renew restarts the countdown from now.
 */
#include "alpaca/axis_deadman.h"

axis_deadman::axis_deadman(event_loop& loop, std::function<void(int axis)> stop)
    : stop_(std::move(stop)), timers_{timer(loop, "deadman_axis_0"), timer(loop, "deadman_axis_1")} {
    for (int axis = 0; axis < 2; ++axis) {
        timers_[axis].on_timer = [this, axis] {
            timers_[axis].stop();
            stop_(axis);
        };
    }
}

void axis_deadman::renew(int axis, milliseconds within) {
    // at throws std::out_of_range for an axis other than 0 or 1.
    timer& deadline = timers_.at(std::size_t(axis));
    deadline.stop();
    deadline.set_interval(int(within.count()));
    deadline.start();
}

void axis_deadman::forget(int axis) { timers_.at(std::size_t(axis)).stop(); }

void axis_deadman::forget_all() {
    for (timer& deadline : timers_) deadline.stop();
}

bool axis_deadman::armed(int axis) const { return timers_.at(std::size_t(axis)).enabled(); }
