// The Alpaca devices' door to the core: alpaca_scope over the scope state
// (position polls shared by every client, slewing, the target, goto, sync,
// stop and moves), the control gate (a call that reaches the scope takes
// control, by ClientID) and the panels. So a user's edited command-set file
// applies here as it does to every front end.
#pragma once

#include <cstdint>
#include <map>

#include "alpaca/alpaca_panels.h"
#include "alpaca/alpaca_scope.h"
#include "command_server/control_gate.h"
#include "command_server/scope_state.h"
#include "loop/event_loop.h"
#include "platform/clock.h"

class core_scope final : public alpaca_scope {
public:
    // Everything given must outlive this object. position_age: how old a
    // reading may be and still answer a poll, and how often a slew under
    // way asks the scope whether it has stopped.
    core_scope(scope_state& state, control_gate& gate, alpaca_panels& panels, event_loop& loop,
               const program_clock& clock, milliseconds position_age);

    bool link_open() const override;
    bool link_opening() const override { return opening_; }
    void claim_link(std::uint32_t client) override;
    void release_link(std::uint32_t client) override;
    void take_control(std::uint32_t client) override;

    scope_outcome read_equatorial(equatorial_position& at) override;
    scope_outcome read_horizontal(horizontal_position& at) override;
    scope_outcome read_slewing(bool& slewing) override;
    scope_outcome slew_to(const equatorial_position& target) override;
    scope_outcome sync_to(const equatorial_position& position) override;
    scope_outcome abort_slew() override;
    scope_outcome move_axis(int axis, axis_speed speed, bool positive) override;
    scope_outcome stop_axis(int axis) override;

    std::optional<double> target_right_ascension() const override { return state_.target_ra(); }
    std::optional<double> target_declination() const override { return state_.target_dec(); }
    void set_target_right_ascension(double hours) override { state_.set_target_ra(hours); }
    void set_target_declination(double degrees) override { state_.set_target_dec(degrees); }

    tracking_choice tracking_rate() const override;
    scope_outcome set_tracking_rate(tracking_choice rate) override;

    double site_latitude() const override { return panels_.latitude(); }
    double site_longitude() const override { return -panels_.longitude_west(); }
    void set_site_latitude(double degrees) override { panels_.type_latitude(degrees); }
    void set_site_longitude(double degrees) override { panels_.type_longitude_west(-degrees); }
    utc_clock_time utc_now() const override;

    scope_outcome pulse_guide(int direction, int milliseconds, bool& busy) override;
    bool pulse_guiding() const override { return state_.pulsing().any(); }

    scope_outcome focus(bool outward, int milliseconds, focus_pace pace) override;
    scope_outcome halt_focus() override;
    bool focus_moving() const override { return panels_.focus_running(); }

private:
    scope_state& state_;
    control_gate& gate_;
    alpaca_panels& panels_;
    event_loop& loop_;
    const program_clock& clock_;
    milliseconds position_age_;
    bool opening_ = false;
    milliseconds last_stop_check_{-1};
    std::map<std::uint32_t, control_session> sessions_;
};
