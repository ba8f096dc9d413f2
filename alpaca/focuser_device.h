// The scope's focuser as Alpaca's focuser device 0 (IFocuserV4): a relative
// focuser driven by time. move(Position) runs it for |Position| ms (at most
// maxincrement) at the focus panel's chosen speed, with the focus panel's
// timed stop; a positive Position moves outward, away from the objective,
// as ASCOM focusers count.
#pragma once

#include "alpaca/alpaca_device.h"
#include "alpaca/alpaca_settings.h"

class focuser_device final : public alpaca_device {
public:
    // The longest run and the number of steps, in ms.
    static constexpr int max_increment = 10000;

    // The scope and the settings must outlive the device.
    focuser_device(alpaca_scope& scope, const alpaca_settings& settings);

private:
    nlohmann::json operational_state(const device_call& call) override;
};
