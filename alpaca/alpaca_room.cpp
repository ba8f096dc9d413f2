/*
 * Runs the Alpaca HTTP server and the discovery socket, and carries each request to the API and
 * its reply back to the client. A synchronous slew's reply is kept in the held list while the
 * client's connection is put on hold. A timer polls the mount until it stops, then writes every
 * held reply. A second timer reports clients that have gone quiet, and the deadman stops any axis
 * whose move is not renewed in time. `start` always stops first; `stop` drops the held calls and
 * closes discovery before stopping the server.
 */
#include "alpaca/alpaca_room.h"

#include <memory>

#include "alpaca/discovery_reply.h"
#include "alpaca/http_framer.h"
#include "command_server/status_logger.h"
#include "scope_link/link_ports.h"

namespace {

// The limits of our line server but for the request size, which the HTTP
// framer keeps itself (a head of 8 KiB, a body of 64 KiB).
stream_limits http_limits() {
    stream_limits limits;
    // Only the read size comes from the framer; the size limits are enforced by the framer itself.
    limits.read_size = http_request_framer::read_size;
    return limits;
}

std::string client_name(std::uint32_t client_id) { return "Alpaca client " + std::to_string(client_id); }

} // namespace

alpaca_room::alpaca_room(event_loop& loop, alpaca_settings& settings, alpaca_scope& scope, status_logger& log,
                         link_ports& ports)
    : loop_(loop),
      settings_(settings),
      scope_(scope),
      log_(log),
      ports_(ports),
      deadman_(loop,
               [this](int axis) {
                   // The deadman gives the axis whose move was not renewed in time. It is stopped,
                   // and the outcome is logged.
                   const scope_outcome stopped = scope_.stop_axis(axis);
                   log_.update_status_log("Alpaca moveaxis on axis " + std::to_string(axis) +
                                              " not renewed in time: " +
                                              (stopped.ok ? "stopped" : "stop failed: " + stopped.reason),
                                          true);
               }),
      telescope_(scope, settings, &deadman_),
      focuser_(scope, settings),
      api_({}, {&telescope_, &focuser_}),
      held_timer_(loop, "alpaca_held_timer"),
      silence_timer_(loop, "alpaca_silence_timer"),
      server_(loop, http_limits(),
              {.request = [this](stream_client client, const std::string& request) { return answer(client, request); },
               .refused =
                   [this](std::size_t refused) {
                       // A single refusal is logged without a count; otherwise the count is added.
                       log_.update_status_log(refused == 1 ? std::string("Alpaca client refused")
                                                           : "Alpaca clients refused : " + std::to_string(refused),
                                              true);
                   },
               .notice = [this](const std::string& why) { log_.update_status_log("Alpaca " + why, true); },
               .framer = [](const stream_limits&) { return std::make_unique<http_request_framer>(); }}),
      discovery_(make_udp_socket()) {
    // Each status log line also goes to the tail, which the phone page's status poll reads.
    log_.add_display([tail = log_tail_](const std::string& line) { tail->add(line); });
    api_.serve_page_status([this] { return page_status{ports_.panels().scope_name(), log_tail_->lines()}; });
    held_timer_.set_interval(held_check_interval);
    held_timer_.on_timer = [this] { check_held(); };
    silence_timer_.set_interval(silence_check_interval);
    silence_timer_.on_timer = [this] { check_silent(); };
}

// The server's handlers reach this object: stopped while it is whole.
alpaca_room::~alpaca_room() { stop(); }

// The server's own error is stored for start_error and returned. The silence timer and discovery
// start only after the server has started.
std::string alpaca_room::start(const std::string& address, int port) {
    stop();
    const std::string error = server_.start({{address, port}});
    if (!error.empty()) {
        log_.update_status_log("Alpaca server not started : " + error, true);
        start_error_ = error;
        return error;
    }
    const std::vector<int> bound = server_.ports();
    // The logged port is the one the server reports, falling back to the requested one when it
    // reports none.
    log_.update_status_log("Alpaca server on " + address + " port " +
                               std::to_string(bound.empty() ? port : bound.front()),
                           true);
    silence_timer_.start();
    if (settings_.discovery_port != 0) start_discovery(address);
    return {};
}

// Bound to the HTTP server's address: every interface for 0.0.0.0, else the
// one address, where probes sent to it are answered.
void alpaca_room::start_discovery(const std::string& address) {
    const std::string error = discovery_->open(address, settings_.discovery_port);
    // A discovery failure is only logged; the HTTP server keeps running.
    if (!error.empty()) {
        log_.update_status_log("Alpaca discovery not started : " + error, true);
        return;
    }
    discovery_watch_ = loop_.watch(discovery_->descriptor(), true, false, [this](io_ready) { answer_probes(); });
    log_.update_status_log("Alpaca discovery on " + address + " port " + std::to_string(discovery_->port()), true);
}

void alpaca_room::answer_probes() {
    const std::vector<int> bound = server_.ports();
    // A reply carries the HTTP port, so no probe is answered while the server has none.
    if (bound.empty()) return;
    // A few per turn; the rest wait in the socket for the next.
    for (int taken = 0; taken < 16; ++taken) {
        std::string datagram;
        // At most 64 bytes of a probe are read. When nothing is waiting, the turn ends.
        const std::optional<udp_peer> sender = discovery_->receive_from(datagram, 64);
        if (!sender) return;
        // Datagrams that discovery_reply does not accept get no answer.
        if (const std::optional<std::string> reply = discovery_reply(datagram, bound.front()))
            discovery_->send_to(*sender, *reply);
    }
}

std::optional<int> alpaca_room::discovery_port() const {
    // A closed socket has a negative descriptor.
    if (discovery_->descriptor() < 0) return std::nullopt;
    return discovery_->port();
}

void alpaca_room::stop() {
    start_error_.clear();
    if (discovery_watch_ != 0) loop_.unwatch(discovery_watch_);
    discovery_watch_ = 0;
    discovery_->close();
    // Held calls are dropped without a reply; their connections go with the server.
    held_.clear();
    held_timer_.stop();
    silence_timer_.stop();
    // The "stopped" line is written only when a running server was stopped.
    if (!server_.active()) return;
    server_.stop();
    log_.update_status_log("Alpaca server stopped", true);
}

void alpaca_room::log_answer(const alpaca_api::response& response) {
    // The page's files and status poll: no Alpaca call, nothing to show.
    if (response.call.empty() && response.answer.empty()) return;
    ports_.update_status_log(client_name(response.client_id) + " : " + response.call + " -> " + response.answer);
}

stream_answer alpaca_room::answer(stream_client client, const std::string& request) {
    // Stamped as the other front ends stamp theirs: once a wait for the
    // scope has run out, the requests read before it fail at once.
    const queued_request queued(ports_, server_.request_received());
    alpaca_api::response response = api_.respond(request);
    // A client is logged as calling only when the roll reports it.
    if (!response.call.empty() && roll_.called(response.client_id, loop_.now()))
        log_.update_status_log(client_name(response.client_id) + " calls", true);
    if (response.held) {
        // A synchronous slew: answered once the mount has stopped, and the
        // client's next requests wait behind it.
        ports_.update_status_log(client_name(response.client_id) + " : " + response.call + " -> (waits for the slew)");
        held_.push_back({client, std::move(response)});
        if (!held_timer_.enabled()) held_timer_.start();
        // No bytes are written, and the connection reads nothing more until check_held resumes or
        // closes it.
        return {.bytes = {}, .next = stream_answer::then::hold};
    }
    log_answer(response);
    return {.bytes = std::move(response.bytes),
            .next = response.close ? stream_answer::then::close : stream_answer::then::read_on};
}

// While the scope reads fine and still slews, the calls keep waiting. When the slew ends, each
// held call is answered with success; when the scope read fails, each gets a scope failure with
// its reason.
void alpaca_room::check_held() {
    bool slewing = false;
    const scope_outcome outcome = scope_.read_slewing(slewing);
    if (outcome.ok && slewing) return;
    const member_answer ended = outcome.ok ? member_answer::done()
                                           : member_answer::error(alpaca_error::scope_failed, outcome.reason);
    std::vector<held_call> finished;
    // The list is swapped out first, so `held_` is empty before any reply is sent.
    finished.swap(held_);
    held_timer_.stop();
    for (const held_call& call : finished) {
        const alpaca_api::response reply = api_.finish(call.response, ended);
        log_answer(reply);
        // A failed send means the client is gone, so it is neither resumed nor closed.
        if (!server_.send(call.client, reply.bytes)) continue; // gone meanwhile
        if (reply.close) server_.close_after_output(call.client);
        else server_.resume(call.client);
    }
}

void alpaca_room::check_silent() {
    // Each client the roll reports as silent is logged once per check.
    for (const std::uint32_t client_id : roll_.gone_silent(loop_.now()))
        log_.update_status_log(client_name(client_id) + " silent for a minute", true);
}
