// The Alpaca front end as the program holds it: its keys (section "alpaca"
// of server.ini), its door to the core and its room, started and stopped
// with our server by the front ends' owner while the network is on.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alpaca/alpaca_room.h"
#include "alpaca/alpaca_settings.h"
#include "alpaca/core_scope.h"
#include "command_server/front_ends.h"

class ini_file;

class alpaca_front_end final : public added_front_end {
public:
    // Everything given but the file must outlive the front end; its keys
    // are read from the file (server.ini).
    alpaca_front_end(front_ends& core, const ini_file& file, alpaca_panels& panels, link_ports& ports);
    ~alpaca_front_end() override;

    // Writes the keys of the section "alpaca".
    void save(ini_file& file) const;
    // The start-up option --alpaca: served on this address and port while
    // the network is on, whatever the keys say (and without changing them).
    void serve_on(const std::string& address, int port);

    // ---- added_front_end ----
    void start_serving() override;
    void stop_serving() override;

    // The port the HTTP server listens on; none while it does not.
    std::optional<int> port() const;
    // Why the HTTP server does not listen; empty when it does, or when it
    // waits for the network to be switched on.
    const std::string& start_error() const { return room_.start_error(); }
    // The UDP port discovery answers on; none while it does not.
    std::optional<int> discovery_port() const { return room_.discovery_port(); }

    alpaca_settings settings;

private:
    front_ends& core_;
    core_scope scope_;
    alpaca_room room_;
    std::optional<std::pair<std::string, int>> option_;
};
