// The Alpaca front end on the network loop: its HTTP server (a stream server
// with the HTTP framer and limits of its own), discovery on UDP, the API
// over the telescope and the focuser, and the status log's lines. Served
// while the network is on, like the LX200 endpoint. A synchronous slew
// holds its client until the mount has stopped; the client's next requests
// wait behind it, so replies still come in order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alpaca/alpaca_api.h"
#include "alpaca/alpaca_scope.h"
#include "alpaca/alpaca_settings.h"
#include "alpaca/axis_deadman.h"
#include "alpaca/client_roll.h"
#include "alpaca/status_tail.h"
#include "alpaca/focuser_device.h"
#include "alpaca/telescope_device.h"
#include "command_server/stream_server.h"
#include "loop/timer.h"
#include "platform/udp_socket.h"

class link_ports;
class status_logger;

class alpaca_room {
public:
    // Everything given must outlive the room; ports carry the IO switch
    // under which requests and answers are logged.
    alpaca_room(event_loop& loop, alpaca_settings& settings, alpaca_scope& scope, status_logger& log,
                link_ports& ports);
    ~alpaca_room();

    // Model thread. The HTTP server on the address and port, and discovery
    // beside it when the settings' discovery_port is not 0; the reason on
    // failure, when the HTTP server does not listen.
    std::string start(const std::string& address, int port);
    void stop();
    bool active() const { return server_.active(); }
    std::vector<int> ports() const { return server_.ports(); }
    // Why the last start did not listen; empty when it did, or after a stop.
    const std::string& start_error() const { return start_error_; }
    // The UDP port discovery answers on; none while it does not.
    std::optional<int> discovery_port() const;

    // How often a held slew asks whether the mount has stopped, and how
    // often the silent clients are looked for.
    static constexpr int held_check_interval = 250;
    static constexpr int silence_check_interval = 5000;
    // The status log's lines that the phone page can read.
    static constexpr std::size_t page_log_lines = 20;

private:
    struct held_call {
        stream_client client;
        alpaca_api::response response;
    };

    void start_discovery(const std::string& address);
    void answer_probes();
    stream_answer answer(stream_client client, const std::string& request);
    void check_held();
    void check_silent();
    void log_answer(const alpaca_api::response& response);

    event_loop& loop_;
    alpaca_settings& settings_;
    alpaca_scope& scope_;
    status_logger& log_;
    link_ports& ports_;
    axis_deadman deadman_;
    telescope_device telescope_;
    focuser_device focuser_;
    alpaca_api api_;
    client_roll roll_;
    // Shared with the status logger's display, which may outlive the room.
    std::shared_ptr<status_tail> log_tail_ = std::make_shared<status_tail>(page_log_lines);
    std::vector<held_call> held_;
    timer held_timer_;
    timer silence_timer_;
    stream_server server_;
    std::string start_error_;
    std::unique_ptr<udp_socket> discovery_;
    event_loop::watch_id discovery_watch_ = 0;
};
