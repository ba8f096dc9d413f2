// The Stellarium endpoint: Stellarium's Telescope Control plug-in ("External
// software or a remote computer") connects here, is sent the scope's position
// every interval, and sends gotos. One reading of the scope state serves
// every client, and is shared with the other front ends. Served while the
// network is on, on the model thread like every front end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "command_server/control_gate.h"
#include "command_server/stellarium_messages.h"
#include "command_server/stellarium_settings.h"
#include "command_server/stream_server.h"
#include "loop/timer.h"

class scope_state;
class status_logger;

class stellarium_endpoint {
public:
    // Everything given must outlive the endpoint; the interval is read from
    // the settings at each start.
    stellarium_endpoint(event_loop& loop, scope_state& scope, control_gate& gate, status_logger& log,
                        const stellarium_settings& settings);
    ~stellarium_endpoint();
    stellarium_endpoint(const stellarium_endpoint&) = delete;
    stellarium_endpoint& operator=(const stellarium_endpoint&) = delete;

    // Model thread. The reason on failure, when nothing listens.
    std::string start(const std::string& address, int port);
    void stop();
    bool active() const { return server_.active(); }
    std::vector<int> ports() const { return server_.ports(); }
    std::size_t clients() const { return server_.clients(); }

    // Universal time now in microseconds since 1970, sent with each position.
    std::function<std::int64_t()> universal_time;

    // How many clients it serves at once.
    static constexpr std::size_t max_clients = 16;

private:
    struct client_record {
        std::string name; // "#1", "#2": the order of connection, for the status log
        control_session control{};
    };

    stream_answer answer(stream_client key, const std::string& message);
    void go_to(client_record& client, const stellarium::goto_request& request);
    // The timer's tick: one reading of the scope, the same message to every client.
    void send_position();
    void opened(stream_client key);
    void closed(stream_client key);
    void note(const std::string& text);

    scope_state& scope_;
    control_gate& gate_;
    status_logger& log_;
    const stellarium_settings& settings_;
    std::unordered_map<stream_client, client_record> clients_;
    std::uint64_t connections_ = 0;
    // The status log says once that the scope cannot be read, not every tick.
    bool reads_failing_ = false;
    timer position_timer_;
    stream_server server_;
};
