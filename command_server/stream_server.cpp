// The stream server's clients on the event loop: accepting, reading and
// cutting requests, handing each to the handler, and writing the answers,
// now or later.
#include "command_server/stream_server.h"

#include <exception>
#include <utility>

namespace {

// Clients taken from one listening socket per turn; more wait for the next.
constexpr int accepts_per_turn = 16;
// How long the listening sockets rest when no descriptor is left for a
// client: a closing connection frees one, and the clients wait in the
// backlog meanwhile.
constexpr int accept_pause_time = 250;
// At most one report of refused clients in this time.
constexpr int refusal_report_time = 1000;

} // namespace

struct stream_server::client {
    client(std::unique_ptr<tcp_connection> c, std::unique_ptr<request_framer> f)
        : connection(std::move(c)), framer(std::move(f)) {}

    std::size_t pending() const { return output.size() - sent; }
    // Whether its next requests may be taken.
    bool takes_requests() const { return !input_ended && !held && !closing; }

    std::unique_ptr<tcp_connection> connection;
    std::unique_ptr<request_framer> framer;
    std::string output;       // answers not yet taken by the kernel, from `sent` on
    std::size_t sent = 0;
    bool input_ended = false; // the peer has sent its last byte
    bool held = false;        // its answer comes later; resume() serves it again
    bool closing = false;     // closed once its output is written
    bool reading = true;      // what the loop watches the socket for
    bool writing = false;
    event_loop::watch_id watch = 0;
    milliseconds read_at{0}; // when its last read brought bytes
};

stream_server::stream_server(event_loop& loop, stream_limits limits, hooks handlers)
    : loop_(loop), limits_(limits), hooks_(std::move(handlers)), listener_(make_tcp_listener()),
      accept_pause_(loop, "accept pause"), refusal_report_(loop, "refusal report") {
    accept_pause_.set_interval(accept_pause_time);
    accept_pause_.on_timer = [this] { resume_accepting(); };
    refusal_report_.set_interval(refusal_report_time);
    refusal_report_.on_timer = [this] { report_refusals(); };
}

stream_server::~stream_server() { stop(); }

std::string stream_server::start(const std::vector<tcp_binding>& bindings) {
    stop();
    std::string error = listener_->open(bindings);
    if (!error.empty()) return error;
    active_ = true;
    for (const int fd : listener_->descriptors()) {
        const auto id = loop_.watch(fd, true, false, [this, fd](io_ready) { accept_clients(fd); });
        if (id == 0) {
            stop();
            return "Could not watch the listening socket";
        }
        listening_.push_back(id);
    }
    return {};
}

void stream_server::stop() {
    if (!active_) return;
    active_ = false;
    accept_pause_.stop();
    out_of_descriptors_ = false;
    for (const auto id : listening_) loop_.unwatch(id);
    listening_.clear();
    listener_->close();
    for (auto& [key, c] : clients_) loop_.unwatch(c->watch);
    std::vector<stream_client> closed;
    for (const auto& [key, c] : clients_) closed.push_back(key);
    clients_.clear(); // closes every client's socket
    if (hooks_.closed)
        for (const stream_client key : closed) hooks_.closed(key);
}

std::vector<int> stream_server::ports() const { return active_ ? listener_->ports() : std::vector<int>{}; }

bool stream_server::send(stream_client key, std::string_view bytes) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return false;
    found->second->output += bytes;
    // A handler's own client is written to once its turn is over.
    if (key != serving_) settle(key);
    return true;
}

void stream_server::resume(stream_client key) {
    const auto found = clients_.find(key);
    if (found == clients_.end() || !found->second->held) return;
    found->second->held = false;
    if (key == serving_) return;
    // Requests that came with the held one are in its framer already.
    loop_.call_again(found->second->watch);
    settle(key);
}

void stream_server::close_after_output(stream_client key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    found->second->closing = true;
    if (key != serving_) settle(key);
}

void stream_server::accept_clients(int listening) {
    for (int taken = 0; taken < accepts_per_turn && active_; ++taken) {
        accepted_client accepted = listener_->accept(listening);
        if (accepted.out_of_descriptors) return pause_accepting();
        if (!accepted.connection) {
            // The backlog is empty: a shortage after this is a new one.
            out_of_descriptors_ = false;
            return;
        }
        if (clients_.size() >= limits_.max_clients) {
            // Taken and dropped at once, so that it does not wait in the backlog.
            accepted.connection.reset();
            refuse_client();
            continue;
        }
        auto made = std::make_unique<client>(std::move(accepted.connection),
                                             hooks_.framer ? hooks_.framer(limits_)
                                                           : std::make_unique<line_framer>(limits_.max_request,
                                                                                           limits_.read_size));
        const stream_client key = ++last_key_;
        made->watch = loop_.watch(made->connection->descriptor(), true, false,
                                  [this, key](io_ready ready) { serve(key, ready); });
        if (made->watch == 0) continue; // the OS would not watch it: dropped
        clients_.emplace(key, std::move(made));
        if (hooks_.opened) hooks_.opened(key);
    }
}

// The listening socket stays ready while a client waits that cannot be
// taken: watched, it would wake the loop at once, again and again. It is
// looked at again after a pause, and said once until the backlog is empty.
void stream_server::pause_accepting() {
    for (const auto id : listening_) loop_.set_interest(id, false, false);
    accept_pause_.start();
    if (out_of_descriptors_) return;
    out_of_descriptors_ = true;
    if (hooks_.notice)
        hooks_.notice("Clients wait : no file descriptor is left to accept them (tried again every " +
                      std::to_string(accept_pause_time) + " ms)");
}

void stream_server::resume_accepting() {
    accept_pause_.stop();
    if (!active_) return;
    for (const auto id : listening_) loop_.set_interest(id, true, false);
}

// The first refusal is reported at once; those that follow within the
// report time are counted and reported together when it is over.
void stream_server::refuse_client() {
    ++refused_unreported_;
    if (!refusal_report_.enabled()) {
        report_refusals();
        refusal_report_.start();
    }
}

void stream_server::report_refusals() {
    if (refused_unreported_ == 0) return refusal_report_.stop();
    const std::size_t count = refused_unreported_;
    refused_unreported_ = 0;
    if (hooks_.refused) hooks_.refused(count);
}

void stream_server::serve(stream_client key, io_ready ready) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    client& c = *found->second;
    if (!c.reading && !c.writing) {
        // Watched for nothing (held, with its output written): only an
        // error or a hang-up, which the poller reports as both, calls it.
        if (ready.readable && ready.writable) close_client(key);
        return;
    }
    if (ready.writable && !flush(c)) return close_client(key);
    if (ready.readable && c.takes_requests()) {
        serving_ = key;
        const bool open = take_requests(c, key);
        serving_ = 0;
        if (!open) return;
    }
    settle(key);
}

bool stream_server::take_requests(client& c, stream_client key) {
    const milliseconds began = loop_.now();
    bool read_once = false;
    std::string request;
    for (std::size_t served = 0;;) {
        if (served == limits_.requests_per_turn || loop_.now() - began >= limits_.turn_time || loop_.urgent()) {
            // The rest waits for the next turn, after the other clients and
            // after a stop request, which drops it with the connection.
            loop_.call_again(c.watch);
            return true;
        }
        const frame_status status = c.framer->next(request);
        if (status == frame_status::need_more) {
            if (read_once) return true;
            read_once = true;
            const io_result got = c.connection->read(c.framer->space());
            if (got.status == io_result::state::would_block) return true;
            if (got.status == io_result::state::closed) {
                c.input_ended = true;
                return true;
            }
            c.framer->commit(got.count);
            c.read_at = loop_.now();
            continue;
        }
        if (status == frame_status::reject) {
            c.output += c.framer->rejection();
            c.closing = true;
            return true;
        }

        ++served;
        received_ = c.read_at;
        stream_answer answer;
        bool failed = false;
        try {
            answer = hooks_.request(key, request);
        } catch (const std::exception& error) {
            loop_.report(error.what(), error_source::request);
            failed = true;
        } catch (...) {
            loop_.report("unknown error", error_source::request);
            failed = true;
        }
        // The handler may have stopped the server, and with it this client.
        if (!clients_.contains(key)) return false;
        if (failed) {
            flush(c);
            close_client(key);
            return false;
        }
        c.output += answer.bytes;
        if (answer.next == stream_answer::then::hold) c.held = true;
        if (answer.next == stream_answer::then::close) c.closing = true;
        if (!c.takes_requests()) return true;
    }
}

void stream_server::settle(stream_client key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    client& c = *found->second;
    if (!flush(c)) return close_client(key);
    if (c.pending() > limits_.max_pending_output) {
        const std::size_t unread = c.pending();
        close_client(key);
        if (hooks_.notice)
            hooks_.notice("Client closed : " + std::to_string(unread) + " bytes of replies unread (at most " +
                          std::to_string(limits_.max_pending_output) + ")");
        return;
    }
    if (c.pending() == 0 && (c.closing || (c.input_ended && !c.held))) return close_client(key);
    const bool read = c.takes_requests(), write = c.pending() > 0;
    if (read != c.reading || write != c.writing) {
        c.reading = read;
        c.writing = write;
        loop_.set_interest(c.watch, read, write);
    }
}

bool stream_server::flush(client& c) {
    while (c.pending() > 0) {
        const io_result put = c.connection->write(std::string_view(c.output).substr(c.sent));
        if (put.status == io_result::state::closed) return false;
        if (put.status == io_result::state::would_block) break;
        c.sent += put.count;
    }
    if (c.pending() == 0) {
        c.output.clear();
        c.sent = 0;
    } else if (c.sent >= c.output.size() / 2) {
        c.output.erase(0, c.sent);
        c.sent = 0;
    }
    return true;
}

void stream_server::close_client(stream_client key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    loop_.unwatch(found->second->watch);
    clients_.erase(found); // closes its socket
    if (hooks_.closed) hooks_.closed(key);
}
