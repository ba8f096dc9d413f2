// The TCP server's clients on the event loop: accepting, reading and cutting
// lines, handing each to the request handler, and writing the replies.
#include "command_server/line_server.h"

#include <exception>
#include <utility>

namespace {

// Clients taken from one listening socket per turn; more wait for the next.
constexpr int accepts_per_turn = 16;

} // namespace

// One accepted connection, owned by clients_ under a key that is never reused, so a loop callback
// for a closed client finds nothing.
struct line_server::client {
    client(std::unique_ptr<tcp_connection> c, std::unique_ptr<request_framer> f)
        : connection(std::move(c)), framer(std::move(f)) {}

    // Bytes before `sent` are already written until flush compacts them: 100 bytes of output with
    // sent 40 leaves 60 pending.
    std::size_t pending() const { return output.size() - sent; }

    std::unique_ptr<tcp_connection> connection;
    std::unique_ptr<request_framer> framer;
    std::string output;       // replies not yet taken by the kernel, from `sent` on
    std::size_t sent = 0;
    bool input_ended = false; // the peer has sent its last byte
    // The interest last given to the loop, so that serve calls set_interest only when it changes.
    bool reading = true;      // what the loop watches the socket for
    bool writing = false;
    event_loop::watch_id watch = 0;
};

line_server::line_server(event_loop& loop, request_handler on_request, refusal_handler on_refused,
                         notice_handler on_notice, framer_factory make_framer, session_handlers sessions)
    : loop_(loop),
      on_request_(std::move(on_request)),
      on_refused_(std::move(on_refused)),
      on_notice_(std::move(on_notice)),
      make_framer_(std::move(make_framer)),
      sessions_(std::move(sessions)),
      listener_(make_tcp_listener()) {}

line_server::~line_server() { stop(); }

// A failed watch on any listening socket stops everything again, so the server listens on every
// binding or on none.
std::string line_server::start(const std::vector<tcp_binding>& bindings) {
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

// Keys are gathered before clients_ is cleared so the closed handler hears of each client after
// its socket is gone; a second call does nothing.
void line_server::stop() {
    if (!active_) return;
    active_ = false;
    for (const auto id : listening_) loop_.unwatch(id);
    listening_.clear();
    listener_->close();
    for (auto& [key, c] : clients_) loop_.unwatch(c->watch);
    std::vector<std::uint64_t> closed;
    for (const auto& [key, c] : clients_) closed.push_back(key);
    clients_.clear(); // closes every client's socket
    if (sessions_.closed)
        for (const std::uint64_t key : closed) sessions_.closed(key);
}

std::vector<int> line_server::ports() const { return active_ ? listener_->ports() : std::vector<int>{}; }

void line_server::accept_clients(int listening) {
    // Stops early once the server is stopped; connections beyond accepts_per_turn stay in the
    // backlog for a later turn.
    for (int taken = 0; taken < accepts_per_turn && active_; ++taken) {
        std::unique_ptr<tcp_connection> connection = listener_->accept(listening);
        if (!connection) return;
        if (clients_.size() >= max_clients) {
            // Taken and dropped at once, so that it does not wait in the backlog.
            connection.reset();
            ++refused_;
            // refused_ is never reset here, so the handler gets the running total rather than one
            // per call.
            if (on_refused_) on_refused_(refused_);
            continue;
        }
        auto made = std::make_unique<client>(std::move(connection),
                                             make_framer_ ? make_framer_()
                                                          : std::make_unique<line_framer>(max_line_length, read_size));
        const std::uint64_t key = ++last_key_;
        made->watch = loop_.watch(made->connection->descriptor(), true, false,
                                  [this, key](io_ready ready) { serve(key, ready); });
        if (made->watch == 0) continue; // the OS would not watch it: dropped
        clients_.emplace(key, std::move(made));
        if (sessions_.opened) sessions_.opened(key);
    }
}

// Queued output is written first, then lines are read and answered, then the new replies are
// flushed; a client owing more than max_pending_output bytes, or one whose input ended with
// nothing left to write, is closed.
void line_server::serve(std::uint64_t key, io_ready ready) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    client& c = *found->second;
    if (ready.writable && !flush(c)) return close_client(key);
    // False means take_lines already closed the client, so c must not be touched.
    if (ready.readable && !c.input_ended && !take_lines(c, key)) return; // closed there
    if (!flush(c)) return close_client(key);
    if (c.pending() > max_pending_output) {
        const std::size_t unread = c.pending();
        close_client(key);
        if (on_notice_)
            on_notice_("Client closed : " + std::to_string(unread) + " bytes of replies unread (at most " +
                       std::to_string(max_pending_output) + ")");
        return;
    }
    if (c.input_ended && c.pending() == 0) return close_client(key);
    const bool read = !c.input_ended, write = c.pending() > 0;
    if (read != c.reading || write != c.writing) {
        c.reading = read;
        c.writing = write;
        loop_.set_interest(c.watch, read, write);
    }
}

// Reads the socket at most once per call and answers at most lines_per_turn lines, then call_again
// brings the client back after the others; returns false only once the client is closed.
bool line_server::take_lines(client& c, std::uint64_t key) {
    bool read_once = false;
    std::string line;
    for (std::size_t served = 0;;) {
        if (served == lines_per_turn) {
            // The rest waits for the next turn, after the other clients.
            loop_.call_again(c.watch);
            return true;
        }
        bool waiting = false;
        const read_status status = c.framer->next(line, waiting);
        if (waiting) {
            if (read_once) return true;
            read_once = true;
            const io_result got = c.connection->read(c.framer->space());
            // Nothing to read yet: the framer's partial line waits for the next readiness.
            if (got.status == io_result::state::would_block) return true;
            if (got.status == io_result::state::closed) {
                c.input_ended = true;
                return true;
            }
            c.framer->commit(got.count);
            continue;
        }
        // An over-long line ends the client after the replies already queued are flushed as far as
        // the socket takes them.
        if (status == read_status::too_long) {
            flush(c);
            close_client(key);
            return false;
        }

        ++served;
        remote_answer answer;
        bool failed = false;
        // Records which client sent the line while the handler runs.
        current_ = key;
        try {
            answer = on_request_(line);
        } catch (const std::exception& error) {
            loop_.report(error.what(), error_source::request);
            failed = true;
        } catch (...) {
            loop_.report("unknown error", error_source::request);
            failed = true;
        }
        // The handler may have stopped the server, and with it this client.
        if (!clients_.contains(key)) return false;
        // A throwing handler, or an answer asking to close, ends the client; the failing request
        // itself gets no reply.
        if (failed || answer.close) {
            flush(c);
            close_client(key);
            return false;
        }
        c.output += answer.bytes;
    }
}

// Returns false only when the peer closed. Once at least half the output has gone it is cut from
// the front: 1000 bytes with 600 sent become 400 with sent 0.
bool line_server::flush(client& c) {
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

// Unwatches before erasing, since the erase closes the socket; an unknown key is ignored, so
// closing twice does nothing.
void line_server::close_client(std::uint64_t key) {
    const auto found = clients_.find(key);
    if (found == clients_.end()) return;
    loop_.unwatch(found->second->watch);
    clients_.erase(found); // closes its socket
    if (sessions_.closed) sessions_.closed(key);
}
