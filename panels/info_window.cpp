// The information panel's window: its rows of edits with their headings,
// the refresh controls and buttons, creation and its settings.
#include "panels/orb_server_info.h"

#include "settings/settings_file.h"

namespace {

// The section that holds refresh_rate, the same name as the section in the panel description.
constexpr const char* info_section = "info";

void place(forms::label& label, const char* caption, forms::rect bounds) {
    label.set_caption(caption);
    label.set_bounds(bounds);
}

} // namespace

// controller_timer is created on the toolkit's loop; build_window sets its interval and hooks its
// tick.
Tscope_info::Tscope_info(forms::toolkit& kit, panel_host& host, const panel_peers& peers,
                         tscope_object& scope_object, const configuration_settings& settings,
                         const serial_link& link)
    : panel_window(kit, host,
                   {.form_name = "scope_info",
                    .caption = "ORB Information",
                    .section = "info",
                    .help_keyword = "Information",
                    .client_width = 256,
                    .client_height = 200}),
      controller_timer(kit.loop(), "controller_timer"),
      peers_(peers),
      scope_object_(scope_object),
      settings_(settings),
      link_(link) {
    build_window();
    // formcreate
    controller_timer.stop();
    load_settings();
}

void Tscope_info::build_window() {
    coord_box.set_caption("Coordinates");
    coord_box.set_bounds({4, 4, 248, 192});
    place(hours_label, "Hours", {96, 14, 44, 13});
    place(ra_minutes_label, "Minutes", {144, 14, 44, 13});
    place(ra_seconds_label, "Seconds", {192, 14, 44, 13});
    place(degrees_label, "Degrees", {96, 52, 44, 13});
    place(minutes_label, "Minutes", {144, 52, 44, 13});
    place(seconds_label, "Seconds", {192, 52, 44, 13});
    // A row places a label and three edits at one top, with the label 4 pixels lower so it lines
    // up with the edit text.
    struct row {
        forms::label& label;
        const char* caption;
        forms::edit& whole;
        forms::edit& minutes;
        forms::edit& seconds;
        int top;
    };
    // Row tops are 28, 66, 90 and 114; the gap after RA leaves room for the Degrees, Minutes and
    // Seconds headings at 52.
    row rows[] = {{ra_label, "Right Ascension", ra_hours_edit, ra_minutes_edit, ra_seconds_edit, 28},
                  {dec_label, "Declination", dec_degrees_edit, dec_minutes_edit, dec_seconds_edit, 66},
                  {az_label, "Azimuth", az_degrees_edit, az_minutes_edit, az_seconds_edit, 90},
                  {alt_label, "Altitude", alt_degrees_edit, alt_minutes_edit, alt_seconds_edit, 114}};
    for (row& r : rows) {
        place(r.label, r.caption, {8, r.top + 4, 84, 13});
        r.whole.set_bounds({96, r.top, 44, 21});
        // Only the whole-unit edit of each row is read-only; the minutes and seconds edits stay
        // editable, though show_info overwrites them.
        r.whole.set_read_only(true);
        r.minutes.set_bounds({144, r.top, 44, 21});
        r.seconds.set_bounds({192, r.top, 44, 21});
    }
    place(refresh_rate_label, "Refresh Rate", {6, 142, 68, 13});
    // The edit and the timer both start at 30000 ms; load_own_settings then sets the timer from
    // the stored rate but leaves the edit's text as it is.
    refresh_rate_edit.set_text("30000");
    refresh_rate_edit.set_bounds({76, 138, 52, 21});
    // The handler is hooked after the text is set, so the initial 30000 does not run it; later
    // typing changes the timer's interval at once.
    refresh_rate_edit.on_change = [this] { refresh_rate_editChange(); };
    place(msecs_label, "Msecs", {132, 142, 36, 13});
    timer_button.set_caption("Start");
    timer_button.set_bounds({176, 136, 60, 25});
    timer_button.on_click = [this] { timer_buttonClick(); };
    get_ra_dec_button.set_caption("Get Ra/Dec");
    get_ra_dec_button.set_bounds({8, 164, 72, 23});
    get_ra_dec_button.on_click = [this] { get_ra_dec_buttonClick(); };
    get_alt_az_button.set_caption("Get Alt/Az");
    get_alt_az_button.set_bounds({86, 164, 72, 23});
    get_alt_az_button.on_click = [this] { get_alt_az_buttonClick(); };
    get_all_button.set_caption("Get All");
    get_all_button.set_bounds({164, 164, 72, 23});
    get_all_button.on_click = [this] { get_all_buttonClick(); };
    // The default interval is 30000 ms, and the timer stays disabled until its button starts it.
    controller_timer.set_interval(30000);
    controller_timer.on_timer = [this] { controller_timerTimer(); };
}

// The edit keeps its text; the timer runs at the stored rate.
void Tscope_info::load_own_settings(const ini_file& file) {
    // A stored rate below shortest_refresh is raised to it, so a stored 0 becomes
    // shortest_refresh. The edit is not updated, so it can show 30000 while the timer uses another
    // value.
    refresh_rate = file.read_integer(info_section, "refresh_rate", 30000);
    if (refresh_rate < shortest_refresh) refresh_rate = shortest_refresh;
    controller_timer.set_interval(refresh_rate);
}

// Saves refresh_rate, which both the load and the edit's handler keep at or above
// shortest_refresh.
void Tscope_info::save_own_settings(ini_file& file) { file.write_integer(info_section, "refresh_rate", refresh_rate); }
