// What the Alpaca front end asks of the panels, answered by the program's
// location and focus panels.
#pragma once

#include "alpaca/alpaca_panels.h"

class orb_program;

class alpaca_panel_port final : public alpaca_panels {
public:
    // The program must outlive the port; its panels are made before any call.
    explicit alpaca_panel_port(orb_program& program) : program_(program) {}

    double latitude() const override;
    double longitude_west() const override;
    void type_latitude(double degrees) override;
    void type_longitude_west(double degrees) override;

    int focus_speed() const override;
    int slowest_focus_speed() const override;
    int fastest_focus_speed() const override;
    bool focus_running() const override;
    void cancel_focus_stop() override;
    void stretch_focus_stop(int milliseconds) override;

private:
    orb_program& program_;
};
