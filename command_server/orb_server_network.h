// The network panel, Tscope_network: the switch between local and remote
// control, the address and port of our TCP server, and the status log with
// its buttons. The front ends it switches are not its own: it reaches them
// through front_end_switch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command_server/front_end_switch.h"
#include "command_server/status_logger.h"
#include "forms/forms.h"
#include "panel_base/panel_window.h"

class Tscope_comms;

class Tscope_network : public panel_window {
public:
    // The comms panel, the switch and the status log must outlive this panel.
    Tscope_network(forms::toolkit& kit, panel_host& host, Tscope_comms& comms, front_end_switch& front_ends,
                   status_logger& log);

    // ---- the window ----
    forms::panel network_panel{"network_panel", this};
    forms::label ip_address_label{"ip_address_label", &network_panel};
    forms::combo_box ip_combo{"ip_combo", &network_panel};
    forms::button refresh_button{"refresh_button", &network_panel};
    forms::edit edit_port{"edit_port", &network_panel};
    forms::check_box enable_network_check{"enable_network_check", &network_panel};
    forms::memo status_log{"status_log", &network_panel};
    forms::button clear_log_button{"clear_log_button", &network_panel};
    forms::button messages_button{"messages_button", &network_panel};
    forms::button io_messages_button{"io_messages_button", &network_panel};
    forms::button disk_button{"disk_button", &network_panel};

    // Where the host's addresses come from (tests give their own list).
    std::function<std::vector<std::string>()> host_addresses;

    // ---- the switch and the server ----
    void refresh_ip_list();
    void ip_comboChange();
    void edit_portChange();
    void refresh_buttonClick();
    void start_server();
    void Stop_Server();
    void enable_network_checkClick();
    // Shows the switch as it is, after a change made elsewhere (--listen).
    void show_switch();

    // ---- the log buttons ----
    void clear_log_buttonClick();
    void messages_buttonClick();
    void io_messages_buttonClick();
    void disk_buttonClick();

    bool disk_logging = false;
    std::int32_t address_count = 0;

protected:
    void load_own_settings(const ini_file& file) override;
    void save_own_settings(ini_file& file) override;
    void form_shown() override;

private:
    void build_window();

    Tscope_comms& comms_;
    front_end_switch& front_ends_;
    status_logger& logger_;
    // Set while the panel shows the switch: its edits start nothing then.
    bool showing_ = false;
};
