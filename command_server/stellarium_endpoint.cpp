#include "command_server/stellarium_endpoint.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "command_server/scope_state.h"
#include "command_server/status_logger.h"
#include "command_server/stellarium_framing.h"
#include "text/number_text.h"

namespace {

// Coordinates for the status log, to a hundredth of an arc second or better.
std::string coordinate_text(double value) { return format_general_number(std::round(value * 1e6) / 1e6); }

std::int64_t system_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

stream_limits endpoint_limits() {
    stream_limits limits;
    limits.max_clients = stellarium_endpoint::max_clients;
    limits.max_request = stellarium::longest_message;
    // A client that stops reading is closed after some minutes of positions.
    limits.max_pending_output = 16 * 1024;
    return limits;
}

} // namespace

stellarium_endpoint::stellarium_endpoint(event_loop& loop, scope_state& scope, control_gate& gate,
                                         status_logger& log, const stellarium_settings& settings)
    : universal_time(system_microseconds),
      scope_(scope),
      gate_(gate),
      log_(log),
      settings_(settings),
      position_timer_(loop, "stellarium positions"),
      server_(loop, endpoint_limits(),
              {.request = [this](stream_client key, const std::string& message) { return answer(key, message); },
               .refused =
                   [this](std::size_t refused) {
                       note(refused == 1 ? std::string("Stellarium client refused")
                                         : "Stellarium clients refused : " + std::to_string(refused));
                   },
               .notice = [this](const std::string& why) { note("Stellarium " + why); },
               .framer = [](const stream_limits&) { return std::make_unique<stellarium_framer>(); },
               .opened = [this](stream_client key) { opened(key); },
               .closed = [this](stream_client key) { closed(key); }}) {
    position_timer_.on_timer = [this] { send_position(); };
}

// The server's handlers and the timer reach this object: stopped while it is whole.
stellarium_endpoint::~stellarium_endpoint() {
    position_timer_.stop();
    server_.stop();
}

void stellarium_endpoint::note(const std::string& text) { log_.update_status_log(text, true); }

std::string stellarium_endpoint::start(const std::string& address, int port) {
    const std::string error = server_.start({{address, port}});
    if (!error.empty()) {
        note("Stellarium endpoint not started : " + error);
        return error;
    }
    const std::vector<int> bound = server_.ports();
    note("Stellarium endpoint on " + address + " port " + std::to_string(bound.empty() ? port : bound.front()));
    reads_failing_ = false;
    position_timer_.set_interval(settings_.interval);
    position_timer_.start();
    return {};
}

void stellarium_endpoint::stop() {
    position_timer_.stop();
    if (!server_.active()) return;
    server_.stop();
    note("Stellarium endpoint stopped");
}

void stellarium_endpoint::opened(stream_client key) {
    client_record& client = clients_[key];
    client.name = "#" + std::to_string(++connections_);
    note("Stellarium client " + client.name + " connected");
    // It wants the reticle at once: it connects the scope if nobody has, as
    // a planetarium program's first poll does. The positions never connect
    // it: a scope that cannot be opened is not tried twice a second, and one
    // that a client disconnected stays so until a Stellarium connects or
    // sends a goto.
    if (!scope_.connected()) scope_.connect();
}

void stellarium_endpoint::closed(stream_client key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    note("Stellarium client " + found->second.name + " disconnected");
    clients_.erase(found);
}

stream_answer stellarium_endpoint::answer(stream_client key, const std::string& message) {
    client_record& client = clients_[key];
    const std::size_t length = stellarium::message_length(message).value_or(0);
    if (message.size() < stellarium::header_size) {
        // Nothing tells where the next message would begin.
        note("Stellarium client " + client.name + " closed : a message of " + std::to_string(length) +
            " bytes is none of Stellarium's");
        return {.next = stream_answer::then::close};
    }
    if (const std::optional<stellarium::goto_request> request = stellarium::read_goto(message))
        go_to(client, *request);
    // Any other message is skipped by its length: the protocol has no other
    // the client may send.
    return {};
}

void stellarium_endpoint::go_to(client_record& client, const stellarium::goto_request& request) {
    const std::string said = "Stellarium client " + client.name + " : goto ra=" + coordinate_text(request.ra) +
                             " dec=" + coordinate_text(request.dec);
    if (std::fabs(request.dec) > 90) {
        note(said + " refused : the declination is beyond 90 degrees");
        return;
    }
    // A goto reaches the scope as the other front ends' do: connecting it if
    // nobody has, and taking control through the gate.
    if (!scope_.connected()) scope_.connect();
    gate_.take(client.control, "Stellarium", client.name);
    scope_.set_target_ra(request.ra);
    scope_.set_target_dec(request.dec);
    const scope_reply reply = scope_.go_to(request.ra, request.dec);
    // The protocol has no way to say no: the status log says why.
    note(reply.ok() ? said : said + " refused : " + reply.slew_refusal());
}

void stellarium_endpoint::send_position() {
    if (clients_.empty()) return;
    const position_answer read = scope_.position(position_frame::equatorial, milliseconds(settings_.interval));
    if (!read.reply.ok()) {
        // Nothing is sent: Stellarium shows the telescope as gone after a while.
        if (!reads_failing_) note("Stellarium : the position cannot be read : " + read.reply.result);
        reads_failing_ = true;
        return;
    }
    if (reads_failing_) note("Stellarium : the position is read again");
    reads_failing_ = false;
    const std::string message = stellarium::position_message(universal_time(), read.reading->at.ra,
                                                             read.reading->at.dec);
    // send() may close a client that no longer reads, which leaves the roll.
    std::vector<stream_client> to;
    to.reserve(clients_.size());
    for (const auto& [key, client] : clients_) to.push_back(key);
    for (const stream_client key : to) server_.send(key, message);
}
