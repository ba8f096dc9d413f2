/*
 * Makes the focuser device's members, each a handler added once in the constructor: fixed answers
 * for the capabilities, refusals for what a timed focuser lacks, and ismoving, move and halt,
 * which pass to the scope. Every handler that reaches the scope calls need_link first. move checks
 * its parameters before that, so a bad Position or FocusSpeed is answered without touching the
 * scope. operational_state reads the same moving flag as ismoving, plus the scope's clock.
 */
#include "alpaca/focuser_device.h"

#include <cstdlib>

#include "alpaca/sky_time.h"

focuser_device::focuser_device(alpaca_scope& scope, const alpaca_settings& settings)
    : alpaca_device(scope,
                    {.type = "focuser",
                     .type_name = "Focuser",
                     .name = "ORB LX200 focuser",
                     .description = "The focuser of a Meade LX200 or AutoStar mount, run for a time",
                     .interface_version = 4},
                    settings.focuser_id) {
    // Each constant handler holds its own copy of the value and answers it on every GET, whatever
    // the call carries.
    const auto constant = [](nlohmann::json v) {
        return [v = std::move(v)](const device_call&) { return member_answer::of(v); };
    };
    add_member("absolute", constant(false));
    // Both maxstep and maxincrement answer max_increment, 10000, the header's longest run in ms.
    add_member("maxstep", constant(max_increment));
    add_member("maxincrement", constant(max_increment));
    add_member("tempcompavailable", constant(false));
    // The PUT reads TempComp before refusing, so the parameter is still read and checked before
    // the refusal.
    add_member("tempcomp", constant(false), [](const device_call& call) {
        call.boolean("TempComp");
        return member_answer::error(alpaca_error::not_implemented, "This focuser has no temperature compensation");
    });
    add_not_implemented("position", true, false);
    add_not_implemented("stepsize", true, false);
    add_not_implemented("temperature", true, false);
    add_member("ismoving", [this](const device_call& call) {
        need_link(call);
        return member_answer::of(scope_.focus_moving());
    });
    add_member("move", {}, [this](const device_call& call) {
        const std::int32_t position = call.integer("Position");
        // Example: Position -2500 passes and runs 2500 ms with focus's first argument false; 10001
        // or -10001 gets invalid_value.
        if (position < -max_increment || position > max_increment)
            return member_answer::error(alpaca_error::invalid_value,
                                        "Position beyond maxincrement (" + std::to_string(max_increment) + ")");
        // Ours, sent by the phone page: Slow or Fast, the focus panel's
        // slowest or fastest speed in place of its chosen one.
        focus_pace pace = focus_pace::chosen;
        if (const std::optional<std::string> speed = call.parameters.find("FocusSpeed")) {
            if (*speed != "Slow" && *speed != "Fast")
                return member_answer::error(alpaca_error::invalid_value, "FocusSpeed is neither Slow nor Fast");
            pace = *speed == "Slow" ? focus_pace::slowest : focus_pace::fastest;
        }
        need_link(call);
        // Position 0 is accepted and sends nothing to the scope.
        if (position != 0) check(scope_.focus(position > 0, std::abs(position), pace));
        return member_answer::done();
    });
    add_member("halt", {}, [this](const device_call& call) {
        need_link(call);
        check(scope_.halt_focus());
        return member_answer::done();
    });
}

nlohmann::json focuser_device::operational_state(const device_call& call) {
    need_link(call);
    return nlohmann::json::array({
        state_item("IsMoving", scope_.focus_moving()),
        state_item("TimeStamp", utc_date_text(scope_.utc_now())),
    });
}
