// The slew panel as the hub of the scope panels: switching them on and off,
// its own scope controls, the lamp, connecting and disconnecting, the stop
// and its lines in the status log.
#include "panels/orb_server_control.h"

#include "command_server/command_processor.h"
#include "panels/orb_server_focus.h"
#include "panels/orb_server_info.h"
#include "panels/orb_server_search.h"
#include "panels/orb_server_tracking.h"

// Status lines go through the command processor's checked status-log update rather than straight
// into a control.
void Tscope_control::write_status_log(const std::string& text) { peers_.processor().update_status_log_check(text); }

// The lamp is repainted right after the colour change, so the new colour shows without waiting for
// another paint.
void Tscope_control::paint_lamp(forms::colour colour) {
    led_display.set_colour(colour);
    led_display.repaint();
}

// Switching on re-enables only the move group that matches move_method (0 by window, any other
// value by degrees); switching off disables both groups. The arrows, stop button and goto group
// follow the same on or off either way.
void Tscope_control::flip_buttons(bool on) {
    slew_group.set_enabled(on);
    if (on) {
        if (move_method == 0)
            change_window_method();
        else
            change_degree_method();
    } else {
        move_window_group.set_enabled(false);
        move_units_group.set_enabled(false);
    }
    for (forms::control* c : std::initializer_list<forms::control*>{&east_button, &north_button, &west_button,
                                                                   &south_button, &stop_button, &goto_group})
        c->set_enabled(on);
}

// Each scope panel comes on as far as the scope's capabilities and local
// control allow; off, every one goes off.
void Tscope_control::change_panel(bool on) {
    // Local control is read once here and gates every panel's on state below, so with remote
    // control the buttons stay off even while connected.
    const bool local = peers_.processor().gate().local_control();
    Tscope_focus& focus = peers_.focus();
    Tscope_tracking& tracking = peers_.tracking();
    if (on) {
        // Red first and lime last are painted only when no slew is running; while slew_busy is
        // set, the lamp keeps its colour.
        if (!slew_busy) paint_lamp(forms::colours::red);
        flip_buttons(can_slew && local);
        // Speed buttons are rebuilt only when the scope can focus, which is also the only case in
        // which read_capabilities reads focus_speeds.
        if (focus.can_focus) {
            focus.rebuild_speed_buttons();
            focus.flip_buttons(local);
        } else {
            focus.flip_buttons(false);
        }
        tracking.flip_buttons(tracking.can_track && local);
        if (local)
            peers_.search().enable_panel();
        else
            peers_.search().disable_panel();
        if (!slew_busy) paint_lamp(forms::colours::lime);
        connect_button.set_enabled(false);
        disconnect_button.set_enabled(true);
    } else {
        focus.flip_buttons(false);
        tracking.flip_buttons(false);
        flip_buttons(false);
        // While a slew is busy the lamp and the connect button are left as they are, so connecting
        // is not offered mid-slew; disconnect goes off in every case.
        if (!slew_busy) {
            paint_lamp(forms::colours::red);
            connect_button.set_enabled(true);
        }
        disconnect_button.set_enabled(false);
        peers_.search().disable_panel();
    }
    // The focus panel is raised first and this panel last, so an active slew panel ends up on top.
    if (focus.is_active()) focus.bring_to_front();
    show_again_if_focused();
}

void Tscope_control::show_again_if_focused() {
    if (is_active()) bring_to_front();
}

void Tscope_control::stop_scope() {
    // A failed stop only tells the user in a message box; there is no retry.
    if (peers_.processor().send_message_check("stop") != command_processor::success)
        kit().show_message("ORB failed to stop the scope, it could be that there is a error or the network "
                           "connection has failed");
}

void Tscope_control::connect_to_scope_click() {
    // Clicks do nothing without local control or while a slew is busy.
    if (peers_.processor().gate().local_control() && !slew_busy) connect_to_scope();
}

void Tscope_control::disconnect_from_scope_click() {
    if (peers_.processor().gate().local_control() && !slew_busy) disconnect_from_scope();
}

void Tscope_control::connect_to_scope() {
    command_processor& processor = peers_.processor();
    // On failure send_message gets its own failure text, and the info and the panels stay
    // unchanged.
    if (processor.send_message("connect", "Connection to scope failed") != command_processor::success) return;
    // Capabilities are read before change_panel, so can_slew, can_focus and can_track already hold
    // the scope's values when the buttons are switched.
    peers_.info().get_info();
    change_panel(processor.gate().local_control());
}

void Tscope_control::disconnect_from_scope() {
    // Only this panel's lamp and buttons change here; the focus and tracking buttons and the
    // connect and disconnect buttons are left as they were.
    if (peers_.processor().send_message_check("disconnect") != command_processor::success) return;
    paint_lamp(forms::colours::red);
    flip_buttons(false);
    show_again_if_focused();
}
