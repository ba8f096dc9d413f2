// The tracking panel's window, its settings and its four buttons.
#include "panels/orb_server_tracking.h"

#include "command_server/command_processor.h"
#include "settings/settings_file.h"
#include "text/number_text.h"

namespace {

constexpr const char* tracking_section = "tracking";
// Every successful step moves tracking_rate by exactly this, whatever tracks_by holds.
constexpr double tracking_step = 0.1; // hertz

} // namespace

Tscope_tracking::Tscope_tracking(forms::toolkit& kit, panel_host& host)
    : panel_window(kit, host,
                   {.form_name = "scope_tracking",
                    .caption = "ORB Tracking control",
                    .section = tracking_section,
                    .help_keyword = "Tracking",
                    .client_width = 221,
                    .client_height = 197}) {
    build_window();
    // tracking_rate starts at 60 here, and load_own_settings never sets it, so the default read
    // from the file reaches the box only through the Reset button.
    default_tracking_rate = tracking_rate = 60;
    default_lunar_tracking_rate = 57.9;
    tracks_by = 0.1;
    can_track = false;
    // The rate is shown before the controls are switched off, so the box holds 60 even while the
    // panel is disabled.
    show_rate();
    flip_buttons(false);
    load_settings();
}

void Tscope_tracking::build_window() {
    // The caption as the panel has always shown it.
    change_tracking_group.set_caption("Chagnge Tracking by 0.1 hertz");
    change_tracking_group.set_bounds({8, 8, 205, 73});
    decrease_tracking_button.set_glyph("STEP_DOWN");
    decrease_tracking_button.set_bounds({12, 26, 33, 33});
    tracking_edit.set_bounds({56, 32, 93, 21});
    increase_tracking_button.set_glyph("STEP_UP");
    increase_tracking_button.set_hint("Increase Tracking");
    increase_tracking_button.set_bounds({160, 26, 33, 33});

    preset_defaults_group.set_caption("Preset Defaults");
    preset_defaults_group.set_bounds({8, 92, 205, 97});
    lunar_tracking_button.set_caption("Lunar");
    lunar_tracking_button.set_hint("Set to Lunar tracking");
    lunar_tracking_button.set_bounds({12, 24, 75, 25});
    lunar_tracking_label.set_caption("Set to Lunar tracking");
    lunar_tracking_label.set_bounds({96, 30, 104, 13});
    default_tracking_button.set_caption("Reset");
    default_tracking_button.set_hint("Reset to defaults");
    default_tracking_button.set_bounds({12, 60, 75, 25});
    default_tracking_label.set_caption("Reset to Defaults");
    default_tracking_label.set_bounds({96, 66, 104, 13});

    decrease_tracking_button.on_click = [this] { decrease_tracking_buttonClick(); };
    increase_tracking_button.on_click = [this] { increase_tracking_buttonClick(); };
    lunar_tracking_button.on_click = [this] { lunar_tracking_buttonClick(); };
    default_tracking_button.on_click = [this] { default_tracking_buttonClick(); };
    tracking_edit.on_change = [this] { tracking_editChange(); };
}

// Only the two group boxes are switched; no control inside them is touched here.
void Tscope_tracking::flip_buttons(bool on) {
    change_tracking_group.set_enabled(on);
    preset_defaults_group.set_enabled(on);
}

void Tscope_tracking::show_rate() { tracking_edit.set_text(format_general_number(tracking_rate)); }

// sent reports whether local control held and so whether anything went out; the return adds that
// the processor answered success. Without local control both are false and nothing is sent.
bool Tscope_tracking::send(const char* command, bool& sent) {
    sent = network->gate().local_control();
    return sent && network->send_message_check(command) == command_processor::success;
}

// The rate moves only on success: from 60 a successful decrease shows 59.9, while a failed one
// leaves 60.
void Tscope_tracking::decrease_tracking_buttonClick() {
    bool sent = false;
    if (!send("decrease_tracking", sent)) return;
    tracking_rate -= tracking_step;
    show_rate();
}

void Tscope_tracking::increase_tracking_buttonClick() {
    bool sent = false;
    if (!send("increase_tracking", sent)) return;
    tracking_rate += tracking_step;
    show_rate();
}

// Unlike the step buttons this checks only that the command was sent, so a send that fails under
// local control still sets the box to the lunar rate, 57.9 unless the file says otherwise.
void Tscope_tracking::lunar_tracking_buttonClick() {
    bool sent = false;
    send("lunar_tracking", sent);
    if (!sent) return;
    tracking_rate = default_lunar_tracking_rate;
    show_rate();
}

// As with Lunar, the rate becomes default_tracking_rate whenever the command was sent, whatever it
// returned.
void Tscope_tracking::default_tracking_buttonClick() {
    bool sent = false;
    send("default_tracking", sent);
    if (!sent) return;
    tracking_rate = default_tracking_rate;
    show_rate();
}

// Typing is undone at once: the box shows the rate the panel believes is set.
void Tscope_tracking::tracking_editChange() { show_rate(); }

// The rate shown stays 60 at every start, whatever the stored default.
void Tscope_tracking::load_own_settings(const ini_file& file) {
    // Each default equals the constructor's value, so a file without these keys leaves the panel
    // as constructed.
    tracks_by = file.read_float(tracking_section, "tracks_by", 0.1);
    default_tracking_rate = file.read_float(tracking_section, "default_tracking_rate", 60);
    default_lunar_tracking_rate = file.read_float(tracking_section, "default_lunar_tracking_rate", 57.9);
}

// Stores the three settings load_own_settings reads; tracking_rate and can_track are not kept.
void Tscope_tracking::save_own_settings(ini_file& file) {
    file.write_float(tracking_section, "default_tracking_rate", default_tracking_rate);
    file.write_float(tracking_section, "default_lunar_tracking_rate", default_lunar_tracking_rate);
    file.write_float(tracking_section, "tracks_by", tracks_by);
}
