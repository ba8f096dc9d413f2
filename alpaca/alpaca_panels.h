// What the Alpaca front end asks of the panels above it: the location
// panel's site, written as a user types and confirms it, and the focus
// panel's run. Implemented by the program, wired once.
#pragma once

class alpaca_panels {
public:
    // The location panel's fields: degrees north, degrees west.
    virtual double latitude() const = 0;
    virtual double longitude_west() const = 0;
    // Typed into the row's degrees box (minutes and seconds 0) and confirmed.
    virtual void type_latitude(double degrees) = 0;
    virtual void type_longitude_west(double degrees) = 0;

    // The speed chosen on the focus panel, and the numbers of its first
    // (slowest) and last (fastest) speed buttons.
    virtual int focus_speed() const = 0;
    virtual int slowest_focus_speed() const = 0;
    virtual int fastest_focus_speed() const = 0;
    // Whether the focus panel's timed stop is still to come.
    virtual bool focus_running() const = 0;
    // Cancels the timed stop, as the panel's Stop button does.
    virtual void cancel_focus_stop() = 0;
    // Moves the timed stop under way to this long from now: the focus
    // operation keeps a run within the panel's Max Timeout, and an Alpaca
    // move may be longer.
    virtual void stretch_focus_stop(int milliseconds) = 0;

protected:
    ~alpaca_panels() = default;
};
