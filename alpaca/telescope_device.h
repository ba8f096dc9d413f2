// The mount as Alpaca's telescope device 0 (ITelescopeV4): every member of
// the interface, mapped onto the scope through alpaca_scope, so that what
// the command-set file says is what every front end sends. What an LX200
// cannot do answers 0x400, and its canXxx flag says false.
#pragma once

#include "alpaca/alpaca_device.h"
#include "alpaca/alpaca_settings.h"

class axis_deadman;

class telescope_device final : public alpaca_device {
public:
    // The scope, the settings and the dead-man must outlive the device.
    // Without a dead-man, moveaxis takes no StopAfterMs (it is ignored).
    telescope_device(alpaca_scope& scope, alpaca_settings& settings, axis_deadman* deadman = nullptr);

    // The longest StopAfterMs a moveaxis may ask for, in milliseconds.
    static constexpr int longest_stop_after = 60000;

private:
    nlohmann::json operational_state(const device_call& call) override;
    void add_capabilities();
    void add_position_members();
    void add_slew_members();
    void add_motion_members();
    void add_site_members();
    void add_unsupported_members();

    // The rates of the motion keys for axisrates and moveaxis, slowest first.
    double speed_rate(axis_speed speed) const;
    // The target for slewtotarget and synctotarget; 0x402 until both are set.
    equatorial_position target() const;
    // Checks the coordinates (0x401) before anything reaches the scope.
    static equatorial_position checked_position(double right_ascension, double declination);
    member_answer slew(const device_call& call, const equatorial_position& to, bool wait);
    member_answer sync(const device_call& call, const equatorial_position& at);

    alpaca_settings& settings_;
    axis_deadman* deadman_;
};
