/*
 * Lets the Alpaca side read and set the observer and focus panels through the boxes and the timer
 * a user works with. Latitude and longitude are typed into the panel's degree, minute and second
 * boxes and then confirmed. The focus speed range and the focus timer come straight from the focus
 * panel.
 */
#include "shell/alpaca_panel_port.h"

#include "shell/program.h"
#include "text/number_text.h"

namespace {

// As a user types the value into the row's degrees box and clears its
// minutes and seconds; the row is confirmed after, as Enter does.
void type_row(forms::edit& degrees, forms::edit& minutes, forms::edit& seconds, double value) {
    degrees.set_text(format_general_number(value));
    // With minutes and seconds at zero, the whole value, fraction included, comes from the degrees
    // box.
    minutes.set_text("0");
    seconds.set_text("0");
}

} // namespace

double alpaca_panel_port::latitude() const { return program_.observer->latitude; }

double alpaca_panel_port::longitude_west() const { return program_.observer->longitude; }

void alpaca_panel_port::type_latitude(double degrees) {
    Tscope_observer& panel = *program_.observer;
    type_row(panel.latitude_degrees_edit, panel.latitude_minutes_edit, panel.latitude_seconds_edit, degrees);
    // Called once all three boxes hold their new text, so the row is read whole.
    panel.latitude_edit_boxes();
}

void alpaca_panel_port::type_longitude_west(double degrees) {
    Tscope_observer& panel = *program_.observer;
    type_row(panel.longitude_degrees_edit, panel.longitude_minutes_edit, panel.longitude_seconds_edit, degrees);
    panel.longitude_edit_boxes();
}

int alpaca_panel_port::focus_speed() const { return program_.focus->focus_speed; }

int alpaca_panel_port::slowest_focus_speed() const { return program_.focus->start_focus_speed; }

int alpaca_panel_port::fastest_focus_speed() const {
    // Speeds count up from the slowest, one per step: with start 1 and 4 speeds the fastest is 1 +
    // 4 - 1 = 4.
    return program_.focus->start_focus_speed + program_.focus->focus_speeds - 1;
}

bool alpaca_panel_port::focus_running() const { return program_.focus->focus_timer.enabled(); }

void alpaca_panel_port::cancel_focus_stop() { program_.focus->focus_timer.stop(); }

// Works on the same timer that focus_running reports and cancel_focus_stop stops.
void alpaca_panel_port::stretch_focus_stop(int milliseconds) { program_.focus->focus_timer.set_interval(milliseconds); }
