// The program's front ends and what they share, in one owner made and wired
// by the program object: the status log, the control gate, the scope state,
// the command processor (our protocol, and the panels' local command path),
// our TCP server, and the LX200 and Stellarium endpoints with their
// settings. The network panel and the start-up options switch them through
// front_end_switch; no front end lives in a window.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command_server/command_processor.h"
#include "command_server/control_gate.h"
#include "command_server/front_end_switch.h"
#include "command_server/lx200_endpoint.h"
#include "command_server/lx200_protocol.h"
#include "command_server/lx200_settings.h"
#include "command_server/scope_state.h"
#include "command_server/server_panels.h"
#include "command_server/status_logger.h"
#include "command_server/stellarium_endpoint.h"
#include "command_server/stellarium_settings.h"
#include "command_server/stream_server.h"
#include "loop/event_loop.h"

class comms_log;
class ini_file;
class link_ports;
class scope_teller;
struct configuration_settings;

class front_ends final : public front_end_switch {
public:
    // Everything given must outlive the front ends; their keys are read
    // from the file (server.ini) before any endpoint is made.
    front_ends(event_loop& loop, const ini_file& file, const configuration_settings& settings, comms_log& log,
               scope_teller& teller, link_ports& ports, server_panels& panels);
    ~front_ends() override;
    front_ends(const front_ends&) = delete;
    front_ends& operator=(const front_ends&) = delete;

    // Writes the keys of the front ends (the LX200 and Stellarium endpoints').
    void save(ini_file& file) const;

    // ---- front_end_switch ----
    void set_remote(bool on) override;
    bool remote() const override { return !gate.local_control(); }
    tcp_server_settings& server_settings() override { return server_settings_; }
    void start_servers() override;
    void stop_servers() override;
    bool server_active() const override { return server_.active(); }
    void server_not_started(const std::string& why) override;

    // The start-up option --listen: remote control on and our server on this
    // one address and port. Whoever shows the switch is told (shown()).
    void listen_on(const std::string& address, int port);
    // The start-up option --lx200: serve LX200 clients on this address and
    // port while the network is on, whatever the keys say (and without
    // changing them).
    void serve_lx200_on(const std::string& address, int port);
    // The start-up option --stellarium, the same way for the Stellarium endpoint.
    void serve_stellarium_on(const std::string& address, int port);
    // Run when the switch changed other than by its panel.
    std::function<void()> shown;
    // At shut-down: every server stopped, without a word in the status log.
    void close();

    // A front end of a layer above (the Alpaca one), started and stopped
    // with the LX200 endpoint from now on, until it is removed.
    void add(added_front_end& added) { added_.push_back(&added); }
    void remove(added_front_end& added) { std::erase(added_, &added); }
    event_loop& loop() { return loop_; }

    // The ports our server listens on, in the order of the addresses.
    std::vector<int> server_ports() const { return server_.ports(); }
    // The port the LX200 endpoint listens on; none while it does not.
    std::optional<int> lx200_port() const;
    // The port the Stellarium endpoint listens on; none while it does not.
    std::optional<int> stellarium_port() const;
    // Why the last start of each server failed; empty once it listens, and
    // for one that was not started.
    const std::string& server_start_error() const { return server_start_error_; }
    const std::string& lx200_start_error() const { return lx200_start_error_; }
    const std::string& stellarium_start_error() const { return stellarium_start_error_; }
    // Our protocol: one request line of a client, answered at once.
    stream_answer our_request(const std::string& line);

    // ---- what every front end shares ----
    status_logger logger;
    // Who may command the scope, and what every front end but ours knows of it.
    control_gate gate;
    scope_state scope;
    command_processor processor;

    // ---- the endpoints ----
    // The LX200 endpoint: its keys (section "lx200"), what it answers, and
    // its server, which runs beside ours.
    lx200_settings lx200;
    lx200_protocol lx200_answers;
    // The Stellarium endpoint's keys (section "stellarium").
    stellarium_settings stellarium;

private:
    void start_lx200();
    void start_stellarium();
    void refuse_clients(std::size_t refused);

    event_loop& loop_;
    std::vector<added_front_end*> added_;
    link_ports& ports_;
    server_panels& panels_;
    tcp_server_settings server_settings_;
    stream_server server_;
    std::optional<std::pair<std::string, int>> lx200_option_;
    lx200_endpoint lx200_server_;
    std::optional<std::pair<std::string, int>> stellarium_option_;
    stellarium_endpoint stellarium_server_;
    std::string server_start_error_;
    std::string lx200_start_error_;
    std::string stellarium_start_error_;
};
