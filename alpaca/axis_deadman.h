// Motions that stop themselves unless renewed: the phone page asks, on each
// of its moveaxis calls, that the server stop that axis when no renewal has
// come within a time (its finger may lift while the phone has lost the
// network). Other clients' calls carry no such request and are never
// stopped by it; their move or stop on an axis forgets the page's deadline.
#pragma once

#include <array>
#include <functional>

#include "loop/timer.h"

class axis_deadman {
public:
    // `stop` runs on the model thread when an axis's time is up; the loop
    // must outlive this object.
    axis_deadman(event_loop& loop, std::function<void(int axis)> stop);

    // Axis 0 or 1: stop it unless renewed within `within` from now.
    void renew(int axis, milliseconds within);
    // No deadline on that axis any more.
    void forget(int axis);
    void forget_all();
    bool armed(int axis) const;

private:
    std::function<void(int)> stop_;
    std::array<timer, 2> timers_;
};
