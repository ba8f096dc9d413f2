// The slew panel's window: its controls with their captions, places and
// ranges, the hooks of its handlers, creation and its settings.
#include "panels/orb_server_control.h"

#include <cmath>

#include "settings/settings_file.h"
#include "text/number_text.h"

namespace {

// The section under which this panel's own keys are read and written, the same name as the section
// in its description.
constexpr const char* control_section = "control";

// Bold can only be turned on here; a label that is already bold keeps it.
void place_label(forms::label& label, const char* caption, forms::rect bounds, bool bold = false) {
    label.set_caption(caption);
    label.set_bounds(bounds);
    if (bold) label.set_font_bold(true);
}

// The spin sits 13 pixels wide just right of its edit, with the same top and height: an edit at
// {4,34,26,21} puts the spin at {30,34,13,21}. The edit starts at "0", and the range is 0 to max,
// wrapping past its ends only when wraps is set.
void place_spin(forms::up_down& spin, forms::edit& edit, forms::rect edit_bounds, int max, bool wraps) {
    edit.set_text("0");
    edit.set_bounds(edit_bounds);
    spin.set_bounds({edit_bounds.left + edit_bounds.width, edit_bounds.top, 13, edit_bounds.height});
    spin.set_associate(&edit);
    spin.set_range(0, max);
    spin.set_wraps(wraps);
}

} // namespace

// A client area of 312 by 304, inside which build_window lays out the four groups.
Tscope_control::Tscope_control(forms::toolkit& kit, panel_host& host, const panel_peers& peers,
                               tscope_object& scope_object)
    : panel_window(kit, host,
                   {.form_name = "scope_control",
                    .caption = "ORB Slew control",
                    .section = "control",
                    .help_keyword = "Control",
                    .client_width = 312,
                    .client_height = 304}),
      peers_(peers),
      scope_object_(scope_object) {
    // Controls are built before they are disabled. Handlers are hooked before load_settings, so
    // any change handler that fires while loaded values go into the controls is already in place.
    build_window();
    // formcreate
    flip_buttons(false);
    // can_slew starts true and is changed only when a connected scope's capabilities are read.
    can_slew = true;
    // A range of 0 to 50 holds half the percentage, so the track covers 0 to 100 percent.
    window_track.set_range(0, 50);
    hook_handlers();
    load_settings();
    // slew_busy is cleared last; paint_lamp's callers and the connect clicks test it.
    slew_busy = false;
}

void Tscope_control::build_window() {
    slew_group.set_caption("Move ");
    slew_group.set_bounds({8, 8, 144, 140});
    // One row per arrow button gives its glyph name and bounds inside the Move group, with the
    // stop button in the middle at {56,50}.
    const struct {
        forms::glyph_button& button;
        const char* glyph;
        forms::rect bounds;
    } arrows[] = {{north_button, "ARROW_UP", {56, 20, 25, 25}},
                  {east_button, "ARROW_LEFT", {24, 50, 25, 25}},
                  {stop_button, "STOP", {56, 50, 25, 25}},
                  {west_button, "ARROW_RIGHT", {88, 50, 25, 25}},
                  {south_button, "ARROW_DOWN", {56, 80, 25, 25}}};
    for (const auto& a : arrows) {
        a.button.set_glyph(a.glyph);
        a.button.set_bounds(a.bounds);
    }
    place_label(north_label, "N", {86, 26, 10, 13}, true);
    place_label(south_label, "S", {86, 86, 10, 13}, true);
    place_label(east_label, "E", {12, 56, 10, 13}, true);
    place_label(west_label, "W", {118, 56, 12, 13}, true);
    locked_check.set_caption("Lock");
    locked_check.set_bounds({8, 114, 56, 17});
    // Lock starts checked, and load_own_settings checks it again on every load.
    locked_check.set_checked(true);
    window_move_button.set_caption("%");
    // Both speed buttons share group index 1; % starts down, and load_own_settings later sets down
    // only the one that matches move_method.
    window_move_button.set_group_index(1);
    window_move_button.set_bounds({88, 112, 23, 22});
    window_move_button.set_down(true);
    degree_move_button.set_caption("\"");
    degree_move_button.set_group_index(1);
    degree_move_button.set_bounds({112, 112, 23, 22});

    move_window_group.set_caption("Move by window");
    move_window_group.set_bounds({160, 8, 144, 68});
    window_track.set_bounds({8, 16, 128, 22});
    place_label(window_label, "Percentage of window", {4, 44, 110, 13});
    // The percentage edit starts at 80, the same default that load_own_settings uses for
    // window_percent.
    degrees_edit.set_text("80");
    degrees_edit.set_bounds({114, 40, 26, 21});

    move_units_group.set_caption("Move by units");
    move_units_group.set_bounds({160, 80, 144, 68});
    place_label(move_degrees_label, "Degrees", {4, 16, 44, 13});
    place_label(move_minutes_label, "Minutes", {50, 16, 44, 13});
    place_label(move_seconds_label, "Seconds", {96, 16, 44, 13});
    // Move-by-units spins wrap: degrees 0 to 359, minutes and seconds 0 to 59, so stepping up from
    // 59 gives 0.
    place_spin(move_degrees_up_down, move_degrees_edit, {4, 34, 26, 21}, 359, true);
    place_spin(move_minutes_up_down, move_minutes_edit, {50, 34, 26, 21}, 59, true);
    place_spin(move_seconds_up_down, move_seconds_edit, {96, 34, 26, 21}, 59, true);

    goto_group.set_caption("Goto");
    goto_group.set_bounds({8, 152, 296, 96});
    place_label(hours_label, "Hours", {48, 14, 48, 13});
    place_label(ra_minutes_label, "Minutes", {104, 14, 48, 13});
    place_label(ra_seconds_label, "Seconds", {160, 14, 48, 13});
    place_label(ra_label, "RA", {8, 32, 30, 13});
    // Goto spins do not wrap: RA hours 0 to 23, minutes and seconds 0 to 59.
    place_spin(ra_hours_up_down, ra_hours_edit, {48, 28, 36, 21}, 23, false);
    place_spin(ra_minutes_up_down, ra_minutes_edit, {104, 28, 36, 21}, 59, false);
    place_spin(ra_seconds_up_down, ra_seconds_edit, {160, 28, 36, 21}, 59, false);
    place_label(degrees_label, "Degrees", {48, 52, 48, 13});
    place_label(dec_minutes_label, "Minutes", {104, 52, 48, 13});
    place_label(dec_seconds_label, "Seconds", {160, 52, 48, 13});
    place_label(dec_label, "DEC", {8, 70, 30, 13});
    // DEC degrees run 0 to 89; the range starts at 0, so the spin alone cannot step to a negative
    // declination.
    place_spin(dec_degrees_up_down, dec_degrees_edit, {48, 66, 36, 21}, 89, false);
    place_spin(dec_minutes_up_down, dec_minutes_edit, {104, 66, 36, 21}, 59, false);
    place_spin(dec_seconds_up_down, dec_seconds_edit, {160, 66, 36, 21}, 59, false);
    goto_button.set_caption("Goto");
    goto_button.set_bounds({224, 26, 64, 25});
    refresh_button.set_caption("Update");
    refresh_button.set_bounds({224, 62, 64, 25});

    connect_group.set_caption("Connect");
    connect_group.set_bounds({8, 252, 296, 48});
    connect_button.set_caption("Connect");
    connect_button.set_bounds({8, 16, 75, 25});
    led_display.set_bounds({112, 18, 72, 21});
    // The lamp is a read-only, disabled edit whose colour alone carries the state; paint_lamp
    // recolours it later.
    led_display.set_read_only(true);
    led_display.set_enabled(false);
    led_display.set_colour(forms::colours::red);
    disconnect_button.set_caption("Disconnect");
    disconnect_button.set_bounds({213, 16, 75, 25});
}

// Each event forwards to its handler method on this panel; the lambdas capture this, so the panel
// must outlive its controls' events.
void Tscope_control::hook_handlers() {
    north_button.on_click = [this] { north_button_down(); };
    south_button.on_click = [this] { south_button_down(); };
    east_button.on_click = [this] { east_button_down(); };
    west_button.on_click = [this] { west_button_down(); };
    stop_button.on_click = [this] { stop_button_down(); };
    north_label.on_click = [this] { north_labelClick(); };
    south_label.on_click = [this] { south_labelClick(); };
    east_label.on_click = [this] { east_labelClick(); };
    west_label.on_click = [this] { west_labelClick(); };
    window_move_button.on_click = [this] { window_move_buttonClick(); };
    degree_move_button.on_click = [this] { degree_move_buttonClick(); };
    window_track.on_change = [this] { window_trackChange(); };
    degrees_edit.on_key_enter = [this] { degrees_editKeyPress(); };
    goto_button.on_click = [this] { goto_buttonClick(); };
    // Update runs the same handler as Goto.
    refresh_button.on_click = [this] { goto_buttonClick(); };
    connect_button.on_click = [this] { connect_to_scope_click(); };
    disconnect_button.on_click = [this] { disconnect_from_scope_click(); };

    // Any way into or out of a units edit (Enter, click, focus in or out) re-reads all three units
    // edits.
    for (forms::edit* e : {&move_degrees_edit, &move_minutes_edit, &move_seconds_edit}) {
        e->on_key_enter = [this] { update_edit_boxes(); };
        e->on_click = [this] { update_edit_boxes(); };
        e->on_enter = [this] { update_edit_boxes(); };
        e->on_exit = [this] { update_edit_boxes(); };
    }
    // The minutes and seconds spins run update_edit_boxes behind their own flags, so if the update
    // changes that spin again, the nested call returns at once.
    move_minutes_up_down.on_changing = [this] { guarded(move_minutes_changing_, &Tscope_control::update_edit_boxes); };
    move_seconds_up_down.on_changing = [this] { guarded(move_seconds_changing_, &Tscope_control::update_edit_boxes); };
    // After an arrow has stepped a value, the stored angle follows what the
    // edits show, so the next move is the one the user sees.
    for (forms::up_down* s : {&move_degrees_up_down, &move_minutes_up_down, &move_seconds_up_down})
        s->on_click = [this] { guarded(move_degrees_changing_, &Tscope_control::update_edit_boxes); };

    // Enter in any RA edit re-reads all three RA edits, and the same holds for DEC.
    for (forms::edit* e : {&ra_hours_edit, &ra_minutes_edit, &ra_seconds_edit})
        e->on_key_enter = [this] { update_ra_edit_boxes(); };
    for (forms::edit* e : {&dec_degrees_edit, &dec_minutes_edit, &dec_seconds_edit})
        e->on_key_enter = [this] { update_dec_edit_boxes(); };
    // Each RA and DEC spin has its own guard flag and refreshes all three edits of its coordinate.
    ra_hours_up_down.on_changing = [this] { guarded(ra_hours_changing_, &Tscope_control::update_ra_edit_boxes); };
    ra_minutes_up_down.on_changing = [this] { guarded(ra_minutes_changing_, &Tscope_control::update_ra_edit_boxes); };
    ra_seconds_up_down.on_changing = [this] { guarded(ra_seconds_changing_, &Tscope_control::update_ra_edit_boxes); };
    dec_degrees_up_down.on_changing = [this] { guarded(dec_degrees_changing_, &Tscope_control::update_dec_edit_boxes); };
    dec_minutes_up_down.on_changing = [this] { guarded(dec_minutes_changing_, &Tscope_control::update_dec_edit_boxes); };
    dec_seconds_up_down.on_changing = [this] { guarded(dec_seconds_changing_, &Tscope_control::update_dec_edit_boxes); };
}

// Runs body at most once at a time per flag: a nested call with the flag set returns at once. The
// flag is cleared both on a normal return and when body throws, before the rethrow, so an
// exception never leaves the handler blocked.
void Tscope_control::guarded(bool& guard, void (Tscope_control::*body)()) {
    if (guard) return;
    guard = true;
    try {
        (this->*body)();
    } catch (...) {
        guard = false;
        throw;
    }
    guard = false;
}

void Tscope_control::load_own_settings(const ini_file& file) {
    // The defaults are method 0 (by window), 80 percent, and 0 degrees 0 minutes 1 second for a
    // move by units.
    move_method = file.read_integer(control_section, "move_method", 0);
    window_percent = file.read_float(control_section, "window_percent", 80);
    move_degrees = file.read_float(control_section, "move_degrees", 0);
    move_minutes = file.read_float(control_section, "move_minutes", 0);
    move_seconds = file.read_float(control_section, "move_seconds", 1);
    // The track holds half the percentage; its handler sets it back to twice the position.
    window_track.set_position(int(std::trunc(window_percent)) / 2);
    degrees_edit.set_text(format_general_number(window_percent));
    // update_degrees runs after window_percent and its edit already hold the loaded value.
    update_degrees();
    move_degrees_edit.set_text(format_general_number(move_degrees));
    move_minutes_edit.set_text(format_general_number(move_minutes));
    move_seconds_edit.set_text(format_general_number(move_seconds));
    // The spins are set after the three edits hold the loaded values.
    set_move_spins();
    // move_method 0 presses %, and any other value presses "; the number is saved back exactly as
    // it was read.
    if (move_method == 0)
        window_move_button.set_down(true);
    else
        degree_move_button.set_down(true);
    swap_north_south = file.read_bool(control_section, "swap_north_south", false);
    swap_east_west = file.read_bool(control_section, "swap_east_west", false);
    can_goto = file.read_bool(control_section, "can_goto", false);
    can_sync = file.read_bool(control_section, "can_sync", false);
    // Swapping only exchanges the captions of the direction labels here; the buttons themselves
    // keep their places.
    north_label.set_caption(swap_north_south ? "S" : "N");
    south_label.set_caption(swap_north_south ? "N" : "S");
    east_label.set_caption(swap_east_west ? "W" : "E");
    west_label.set_caption(swap_east_west ? "E" : "W");
    // Lock is always checked after a load and is not among the saved keys.
    locked_check.set_checked(true);
}

// Writes back the nine keys that load_own_settings reads. can_goto and can_sync are saved as they
// were last read, from the scope or from the file.
void Tscope_control::save_own_settings(ini_file& file) {
    file.write_integer(control_section, "move_method", move_method);
    file.write_float(control_section, "window_percent", window_percent);
    file.write_float(control_section, "move_degrees", move_degrees);
    file.write_float(control_section, "move_minutes", move_minutes);
    file.write_float(control_section, "move_seconds", move_seconds);
    file.write_bool(control_section, "swap_north_south", swap_north_south);
    file.write_bool(control_section, "swap_east_west", swap_east_west);
    file.write_bool(control_section, "can_goto", can_goto);
    file.write_bool(control_section, "can_sync", can_sync);
}
