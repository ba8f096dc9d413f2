// The network switch: the address list, and the server started and stopped
// as the user edits the address and the port.
#include "command_server/orb_server_network.h"

#include <algorithm>
#include <exception>

#include "command_server/command_processor.h"
#include "text/integer_text.h"

namespace {

// The port text must be a whole number, as a user would type it.
int port_number(const std::string& text) {
    std::int32_t port = 0;
    if (!parse_decimal_integer(text, port)) throw conversion_error("'" + text + "' is not a valid integer value");
    if (port < 0 || port > 65535) throw conversion_error("'" + text + "' is not a valid port number");
    return port;
}

} // namespace

void Tscope_network::refresh_ip_list() {
    std::vector<std::string> addresses = host_addresses ? host_addresses() : std::vector<std::string>{};
    if (std::find(addresses.begin(), addresses.end(), "127.0.0.1") == addresses.end())
        addresses.insert(addresses.begin(), "127.0.0.1");
    address_count = std::int32_t(addresses.size());
    ip_combo.set_items(std::move(addresses));
}

void Tscope_network::refresh_buttonClick() { refresh_ip_list(); }

void Tscope_network::ip_comboChange() {
    if (showing_) return;
    Stop_Server();
    start_server();
}

void Tscope_network::edit_portChange() {
    if (showing_) return;
    Stop_Server();
    start_server();
}

// The switch's settings are written from the edits as they are now; the
// switch starts the servers from them.
void Tscope_network::start_server() {
    int port = 0;
    try {
        port = port_number(edit_port.text());
    } catch (const std::exception& error) {
        return front_ends_.server_not_started(error.what());
    }
    tcp_server_settings& settings = front_ends_.server_settings();
    const std::vector<std::string>& addresses = ip_combo.items();
    settings.addresses.assign(addresses.begin(),
                              addresses.begin() + std::min(std::size_t(std::max(address_count, 0)), addresses.size()));
    settings.port = port;
    front_ends_.start_servers();
}

void Tscope_network::Stop_Server() { front_ends_.stop_servers(); }

void Tscope_network::enable_network_checkClick() {
    const bool on = enable_network_check.checked();
    if (on != front_ends_.remote()) front_ends_.set_remote(on);
    ip_address_label.set_enabled(on);
    ip_combo.set_enabled(on);
    refresh_button.set_enabled(on);
    edit_port.set_enabled(on);
}

void Tscope_network::show_switch() {
    showing_ = true;
    enable_network_check.set_checked(front_ends_.remote());
    const tcp_server_settings& settings = front_ends_.server_settings();
    ip_combo.set_items(settings.addresses);
    address_count = std::int32_t(settings.addresses.size());
    ip_combo.set_item_index(0);
    edit_port.set_text(std::to_string(settings.port));
    showing_ = false;
}
