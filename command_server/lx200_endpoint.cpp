/*
 * Joins a stream_server to the LX200 protocol and the status log. The constructor gives the server
 * its handlers, all capturing this. Each command that an lx200_request_framer cuts goes to
 * answer(), which finds the connection's lx200_client by key, asks the protocol and logs the
 * exchange through ports_. Refusals and notices go to the status log. opened() names each client
 * from a running count, and closed() logs its departure and forgets it.
 */
#include "command_server/lx200_endpoint.h"

#include <memory>

#include "command_server/lx200_framing.h"
#include "command_server/status_logger.h"
#include "scope_link/link_ports.h"

namespace {

// A command or an answer as the status log shows it: the ACK byte and the
// degree byte named, other bytes as they are.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // The ACK byte is shown by name; every other byte below 32 becomes '.', so a log line
        // never carries raw control bytes.
        if (c == lx200_framer::ack) out += "<ACK>";
        else if (static_cast<unsigned char>(c) < 32) out += '.';
        else out += c;
    }
    return out;
}

} // namespace

lx200_endpoint::lx200_endpoint(event_loop& loop, lx200_protocol& protocol, status_logger& log,
                               link_ports& ports)
    : protocol_(protocol),
      log_(log),
      ports_(ports),
      server_(loop, stream_limits{},
              {.request = [this](stream_client key, const std::string& command) { return answer(key, command); },
               .refused =
                   [this](std::size_t refused) {
                       // One refusal gets the singular text; otherwise the running total is given,
                       // e.g. 3 gives "LX200 clients refused : 3".
                       log_.update_status_log(refused == 1 ? std::string("LX200 client refused")
                                                           : "LX200 clients refused : " + std::to_string(refused),
                                              true);
                   },
               .notice = [this](const std::string& why) { log_.update_status_log("LX200 " + why, true); },
               .framer = [](const stream_limits&) { return std::make_unique<lx200_request_framer>(); },
               .opened = [this](stream_client key) { opened(key); },
               .closed = [this](stream_client key) { closed(key); }}) {}

// The server's handlers reach this object: stopped while it is whole.
lx200_endpoint::~lx200_endpoint() { server_.stop(); }

std::string lx200_endpoint::start(const std::string& address, int port) {
    // The endpoint serves a single binding; an empty text means the server is listening.
    const std::string error = server_.start({{address, port}});
    if (!error.empty()) {
        log_.update_status_log("LX200 endpoint not started : " + error, true);
        return error;
    }
    // The log shows the first port the server reports, falling back to the requested one only when
    // it reports none.
    const std::vector<int> bound = server_.ports();
    log_.update_status_log("LX200 endpoint on " + address + " port " +
                               std::to_string(bound.empty() ? port : bound.front()),
                           true);
    return {};
}

void lx200_endpoint::stop() {
    // An inactive server is left alone, so repeated stops log "stopped" once.
    if (!server_.active()) return;
    server_.stop();
    log_.update_status_log("LX200 endpoint stopped", true);
}

void lx200_endpoint::opened(stream_client key) {
    // operator[] makes the entry; connections_ only grows, so each connection gets its own "#n"
    // name for the endpoint's life.
    lx200_client& client = clients_[key];
    client.name = "#" + std::to_string(++connections_);
    log_.update_status_log("LX200 client " + client.name + " connected", true);
}

void lx200_endpoint::closed(stream_client key) {
    const auto found = clients_.find(key);
    // A key that was never opened, or is already gone, logs nothing.
    if (found == clients_.end()) return;
    log_.update_status_log("LX200 client " + found->second.name + " disconnected", true);
    clients_.erase(found);
}

stream_answer lx200_endpoint::answer(stream_client key, const std::string& command) {
    const queued_request queued(ports_, server_.request_received());
    // operator[] also serves a key opened() never saw, giving it an entry with an empty name.
    lx200_client& client = clients_[key];
    const std::optional<std::string> reply = protocol_.answer(command, client);
    // E.g. command "GR" answered "12:30:00#" for client #1 logs "LX200 #1 : GR -> 12:30:00#".
    ports_.update_status_log("LX200 " + client.name + " : " + shown(command) + " -> " +
                             (reply ? shown(*reply) : std::string("(no answer)")));
    // A command without an answer becomes empty bytes.
    return {.bytes = reply.value_or(std::string())};
}
