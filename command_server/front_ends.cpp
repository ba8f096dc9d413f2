// The front ends' owner: remote control switched on and off, our server and
// the LX200 and Stellarium endpoints started and stopped, and each request
// line of our protocol handed to the processor.
#include "command_server/front_ends.h"

#include "platform/local_time.h"
#include "scope_link/link_ports.h"

namespace {

// An endpoint's keys, read before the endpoint is made.
template <class keys>
keys read_keys(const ini_file& file) {
    keys read;
    read.load(file);
    return read;
}

// Where an endpoint listens; none while it does not.
std::optional<int> first_port(const std::vector<int>& ports) {
    if (ports.empty()) return std::nullopt;
    return ports.front();
}

} // namespace

front_ends::front_ends(event_loop& loop, const ini_file& file, const configuration_settings& settings,
                       comms_log& log, scope_teller& teller, link_ports& ports, server_panels& panels)
    : logger(log),
      gate(logger),
      scope(teller, loop.clock()),
      processor(settings, teller, logger, panels, gate),
      lx200(read_keys<lx200_settings>(file)),
      lx200_answers(scope, gate, panels, lx200),
      stellarium(read_keys<stellarium_settings>(file)),
      loop_(loop),
      ports_(ports),
      panels_(panels),
      server_(loop, stream_limits{},
              {.request = [this](stream_client, const std::string& line) { return our_request(line); },
               .refused = [this](std::size_t refused) { refuse_clients(refused); },
               .notice = [this](const std::string& why) { logger.update_status_log(why, true); }}),
      lx200_server_(loop, lx200_answers, logger, ports),
      stellarium_server_(loop, scope, gate, logger, stellarium) {
    // The panels command the scope until the network is switched on.
    gate.end_play();
    gate.set_local_control(true);
    processor.last_result.reset();
    processor.factor = declination_factor{};
    logger.log_indent = 0;
    logger.message_logging = false;
}

// Also at a shut-down that never stopped them: no watched socket may
// outlive the processor it calls.
front_ends::~front_ends() { close(); }

void front_ends::close() {
    for (added_front_end* added : added_) added->stop_serving();
    stellarium_server_.stop();
    lx200_server_.stop();
    server_.stop();
}

void front_ends::save(ini_file& file) const {
    lx200.save(file);
    stellarium.save(file);
}

void front_ends::set_remote(bool on) {
    panels_.enable_connect_group(!on);
    if (!on) {
        gate.end_play();
        stop_servers();
    } else {
        // Still under local control, so the disconnect passes the gate.
        panels_.disconnect_from_scope();
    }
    gate.set_local_control(!on);
}

void front_ends::start_servers() {
    server_start_error_.clear();
    std::vector<tcp_binding> bindings;
    for (const std::string& address : server_settings_.addresses) bindings.push_back({address, server_settings_.port});
    const std::string error = server_.start(bindings);
    if (!error.empty()) return server_not_started(error);
    // As they are: no indentation, and not for the log file.
    for (const std::string& address : server_settings_.addresses)
        logger.show_as_is("Server bound to IP " + address + " on port " + std::to_string(server_settings_.port));
    logger.update_status_log("Server started", true);
    logger.update_status_log(server_.active() ? "Server running" : "Server stopped", true);
    start_lx200();
    for (added_front_end* added : added_) added->start_serving();
    start_stellarium();
}

void front_ends::server_not_started(const std::string& why) {
    server_start_error_ = why;
    logger.update_status_log("Server not started : " + why, true);
}

void front_ends::start_lx200() {
    lx200_server_.stop();
    lx200_start_error_.clear();
    if (lx200_option_)
        lx200_start_error_ = lx200_server_.start(lx200_option_->first, lx200_option_->second);
    else if (lx200.enabled)
        lx200_start_error_ = lx200_server_.start(lx200.address, lx200.port);
}

void front_ends::start_stellarium() {
    stellarium_server_.stop();
    stellarium_start_error_.clear();
    if (stellarium_option_)
        stellarium_start_error_ = stellarium_server_.start(stellarium_option_->first, stellarium_option_->second);
    else if (stellarium.enabled)
        stellarium_start_error_ = stellarium_server_.start(stellarium.address, stellarium.port);
}

void front_ends::stop_servers() {
    for (added_front_end* added : added_) added->stop_serving();
    stellarium_server_.stop();
    lx200_server_.stop();
    if (!server_.active()) return;
    server_.stop();
    logger.update_status_log(server_.active() ? "Server running" : "Server stopped", true);
}

void front_ends::listen_on(const std::string& address, int port) {
    if (!remote()) set_remote(true);
    stop_servers();
    server_settings_ = {.addresses = {address}, .port = port};
    start_servers();
    if (shown) shown();
}

void front_ends::serve_lx200_on(const std::string& address, int port) { lx200_option_ = {address, port}; }

void front_ends::serve_stellarium_on(const std::string& address, int port) {
    stellarium_option_ = {address, port};
}

std::optional<int> front_ends::lx200_port() const { return first_port(lx200_server_.ports()); }

std::optional<int> front_ends::stellarium_port() const { return first_port(stellarium_server_.ports()); }

// At most one line a second, however many connect (the server counts them).
void front_ends::refuse_clients(std::size_t refused) {
    const std::string connected = std::to_string(server_.limits().max_clients) + " clients connected already";
    logger.update_status_log(refused == 1 ? "Client refused : " + connected
                                          : "Clients refused : " + std::to_string(refused) + " (" + connected + ")",
                             true);
}

stream_answer front_ends::our_request(const std::string& line) {
    processor.request_text = line;
    if (processor.request_text.empty()) return {};
    const queued_request queued(ports_, server_.request_received());
    logger.log_indent = 0;
    // The time stamps cost more than the request itself: made only when shown.
    if (logger.message_logging) logger.update_status_log_check("start remote command : " + local_time_text());
    std::string written;
    std::unique_ptr<tscope_object> result;
    processor.process_input(&written, result);
    result.reset();
    if (logger.message_logging) logger.update_status_log_check("end remote command : " + local_time_text());
    return {.bytes = std::move(written)};
}
