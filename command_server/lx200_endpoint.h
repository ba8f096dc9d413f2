// The LX200 endpoint: planetarium programs (SkySafari, Stellarium, INDI's
// LX200 drivers in TCP mode) connect here and speak the Meade protocol; each
// command is answered on the model thread by the protocol, beside the
// requests of our own clients. Served while the network is on.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "command_server/stream_server.h"
#include "command_server/lx200_protocol.h"

class link_ports;
class status_logger;

class lx200_endpoint {
public:
    // Everything given must outlive the endpoint; ports carry the IO switch
    // under which commands and answers are logged.
    lx200_endpoint(event_loop& loop, lx200_protocol& protocol, status_logger& log, link_ports& ports);
    ~lx200_endpoint();

    // Model thread. The reason on failure, when nothing listens.
    std::string start(const std::string& address, int port);
    void stop();
    bool active() const { return server_.active(); }
    std::vector<int> ports() const { return server_.ports(); }

private:
    stream_answer answer(stream_client key, const std::string& command);
    void opened(stream_client key);
    void closed(stream_client key);

    lx200_protocol& protocol_;
    status_logger& log_;
    link_ports& ports_;
    std::unordered_map<stream_client, lx200_client> clients_;
    std::uint64_t connections_ = 0;
    stream_server server_;
};
