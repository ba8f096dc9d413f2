// The network panel's window, creation, settings, show handler and log
// buttons; the switch lives in a file of their own.
#include "command_server/orb_server_network.h"

#include "platform/host_addresses.h"
#include "scope_link/orb_server_comms.h"
#include "settings/settings_file.h"

namespace {

// The section under which load_own_settings and save_own_settings read and write the
// message_logging key.
constexpr const char* network_section = "network";

// A status log that nobody clears must not grow for ever on a server that
// runs for weeks with message logging on.
constexpr std::size_t status_log_lines = 10000;

} // namespace

// Builds the controls, routes the status logger's lines into the memo, starts with the network
// controls disabled, fills the address list and then loads the saved settings.
Tscope_network::Tscope_network(forms::toolkit& kit, panel_host& host, Tscope_comms& comms,
                               front_end_switch& front_ends, status_logger& log)
    : panel_window(kit, host,
                   {.form_name = "scope_network",
                    .caption = "ORB Network control",
                    .section = "network",
                    .help_keyword = "Network",
                    .client_width = 258,
                    .client_height = 243}),
      host_addresses(host_ipv4_addresses),
      comms_(comms),
      front_ends_(front_ends),
      logger_(log) {
    build_window();
    // Every line the status logger displays is appended to this panel's memo.
    logger_.add_display([this](const std::string& line) { status_log.add_line(line); });
    // formcreate
    ip_address_label.set_enabled(false);
    ip_combo.set_enabled(false);
    refresh_button.set_enabled(false);
    edit_port.set_enabled(false);
    refresh_ip_list();
    load_settings();
}

void Tscope_network::build_window() {
    network_panel.set_fills_parent(true);
    ip_address_label.set_caption("Choose IP address");
    ip_address_label.set_bounds({8, 8, 94, 13});
    ip_combo.set_bounds({104, 4, 153, 21});
    ip_combo.set_editable(true);
    // Each edit of the address stops and restarts the server, unless show_switch is filling the
    // combo.
    ip_combo.on_change = [this] { ip_comboChange(); };
    refresh_button.set_caption("Refresh");
    refresh_button.set_bounds({0, 28, 43, 21});
    refresh_button.on_click = [this] { refresh_buttonClick(); };
    // The default port is set before on_change is attached, so setting it here cannot start the
    // server.
    edit_port.set_text("8383");
    edit_port.set_bounds({56, 28, 81, 21});
    edit_port.on_change = [this] { edit_portChange(); };
    enable_network_check.set_caption("Enable network");
    enable_network_check.set_bounds({152, 32, 105, 17});
    // The check box switches between remote control through the network and local control of the
    // scope.
    enable_network_check.set_hint("Disable network to allow local control of scope");
    enable_network_check.on_click = [this] { enable_network_checkClick(); };
    status_log.set_bounds({0, 53, 257, 156});
    status_log.set_vertical_scroll_bar(true);
    status_log.set_read_only(true);
    // The memo keeps at most status_log_lines lines.
    status_log.set_max_lines(status_log_lines);
    clear_log_button.set_caption("Clear Log");
    clear_log_button.set_bounds({16, 213, 57, 25});
    clear_log_button.set_hint("Clear list");
    clear_log_button.on_click = [this] { clear_log_buttonClick(); };
    messages_button.set_caption("Logging");
    messages_button.set_bounds({72, 213, 57, 25});
    messages_button.set_hint("Show Messages");
    messages_button.on_click = [this] { messages_buttonClick(); };
    io_messages_button.set_caption("IO");
    io_messages_button.set_bounds({128, 213, 57, 25});
    io_messages_button.set_hint("Show IO messages");
    io_messages_button.on_click = [this] { io_messages_buttonClick(); };
    disk_button.set_caption("Disk");
    disk_button.set_bounds({184, 213, 57, 25});
    disk_button.set_hint("Write log to disk");
    // The four log buttons toggle logging, and a bold caption marks each kind that is on.
    disk_button.on_click = [this] { disk_buttonClick(); };
}

void Tscope_network::load_own_settings(const ini_file& file) {
    // Message logging stays off when the file has no value for it.
    logger_.message_logging = file.read_bool(network_section, "message_logging", false);
}

void Tscope_network::save_own_settings(ini_file& file) {
    file.write_bool(network_section, "message_logging", logger_.message_logging);
}

void Tscope_network::form_shown() {
    // Each time the form is shown, the bold captions are taken again from the logging flags, which
    // other code may have changed meanwhile.
    disk_button.set_font_bold(comms_.file_logging);
    io_messages_button.set_font_bold(comms_.ports.io_logging);
    messages_button.set_font_bold(logger_.message_logging);
}

void Tscope_network::clear_log_buttonClick() {
    status_log.clear();
    // The notice goes into the status log after the clear, so it becomes the memo's first line.
    logger_.update_status_log_check("log cleared");
}

void Tscope_network::messages_buttonClick() {
    // In both branches message_logging is true when the notice is logged: it is set before the
    // "enabled" notice and cleared only after the "disabled" one.
    if (!logger_.message_logging) {
        logger_.message_logging = true;
        messages_button.set_font_bold(true);
        logger_.update_status_log_check("messages enabled");
    } else {
        messages_button.set_font_bold(false);
        logger_.update_status_log_check("messages disabled");
        logger_.message_logging = false;
    }
}

void Tscope_network::io_messages_buttonClick() {
    // A reference, so the toggle changes the comms ports' own flag rather than a copy.
    bool& io_logging = comms_.ports.io_logging;
    // Same order as the messages button: the flag is on for both notices.
    if (!io_logging) {
        io_logging = true;
        io_messages_button.set_font_bold(true);
        logger_.update_status_log_check("IO messages enabled");
    } else {
        io_messages_button.set_font_bold(false);
        logger_.update_status_log_check("IO messages disabled");
        io_logging = false;
    }
}

void Tscope_network::disk_buttonClick() {
    // disk_logging is this panel's record of the state; turning off clears the comms log's flag
    // but leaves the file as it is.
    if (disk_logging) {
        disk_logging = false;
        comms_.log.log_to_file = false;
        disk_button.set_font_bold(false);
        logger_.update_status_log_check("logging disabled");
    } else {
        disk_logging = true;
        // Each time logging is turned on, the log file is begun again under the fixed name
        // "orb-client.log".
        comms_.log.init_log_file("orb-client.log");
        // The button writes the log to disk: without this nothing would be
        // appended to the file it has just begun.
        comms_.log.log_to_file = true;
        disk_button.set_font_bold(true);
        logger_.update_status_log_check("logging enabled");
    }
}
