// The one server of every TCP front end (our protocol, the LX200 endpoint,
// and those to come), served on the model thread: the listening and client
// sockets are non-blocking and watched by the event loop. Each connection's
// framer cuts its bytes into requests, which the handler is given in arrival
// order with the client that sent them. The handler may answer at once,
// hold the client and answer later with send() (a request that waits for the
// scope), push bytes unasked (a position every half second), or close the
// connection once its answer is written (an HTTP 400). A client's turn ends
// after a bounded count of requests or a bounded time of work, and the
// replies of one turn go out together in one write: so a request that took
// long (a silent scope) is answered as soon as it is done, and the other
// clients, and a stop request, come before the next one. No thread per
// client, and nothing waits for the model thread on a request's behalf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loop/event_loop.h"
#include "loop/timer.h"
#include "platform/tcp_listener.h"

// A connected client, by a key never reused in the life of the server: a
// late answer to a client gone since finds no one and is dropped.
using stream_client = std::uint64_t;

// What one server allows; each server has its own. The values are our
// protocol's.
struct stream_limits {
    std::size_t max_clients = 64;
    // The longest request the default framer (CR LF lines) takes, in characters.
    std::size_t max_request = 240;
    // Answers the client has not taken yet; one that sends requests and
    // never reads is closed past this.
    std::size_t max_pending_output = 64 * 1024;
    // Requests one client is served per turn of the loop, so that a client
    // that floods cannot hold up the others' single requests for long.
    std::size_t requests_per_turn = 128;
    // The work one client's turn may take, on the program clock: the turn
    // ends after the request that reaches it (a request that waits for the
    // scope takes up to the answer watchdog's 5 s by itself).
    milliseconds turn_time{20};
    // What one read may bring: a pipelined burst of many requests.
    std::size_t read_size = 16 * 1024;
};

// What the handler wants done after a request.
struct stream_answer {
    enum class then {
        read_on, // serve the client's next request
        hold,    // take nothing more from the client until resume(): its answer comes later
        close,   // close the connection once everything owed to it is written
    };
    std::string bytes = {}; // written to the client as they are; empty: nothing now
    then next = then::read_on;
};

class stream_server {
public:
    // Runs for every request. An exception it raises ends that client's
    // connection at once (and is reported as a request error).
    using request_handler = std::function<stream_answer(stream_client client, const std::string& request)>;
    // Makes the framer of each new connection, which cuts its bytes into requests.
    using framer_factory = std::function<std::unique_ptr<request_framer>(const stream_limits& limits)>;

    struct hooks {
        request_handler request = {};
        // Run when clients were turned away (too many connected), with how
        // many since the last call: at once for the first, then at most once
        // a second, so that a flood of connects is one status-log line a
        // second.
        std::function<void(std::size_t refused)> refused = {};
        // Run when the server closes a client for a reason of its own, or
        // stops accepting for a while, with the reason (for the status log).
        std::function<void(const std::string& why)> notice = {};
        // None: CR LF lines of at most max_request characters.
        framer_factory framer = {};
        // Run as a client is taken and as its connection ends.
        std::function<void(stream_client client)> opened = {};
        std::function<void(stream_client client)> closed = {};
    };

    stream_server(event_loop& loop, stream_limits limits, hooks handlers);
    ~stream_server();
    stream_server(const stream_server&) = delete;
    stream_server& operator=(const stream_server&) = delete;

    // Model thread. Listens on every binding; the reason on failure, when
    // nothing listens. A running server is stopped first.
    std::string start(const std::vector<tcp_binding>& bindings);
    // Model thread (or any once the loop no longer runs). Closes every
    // connection and the listening sockets; answers not yet sent are lost.
    void stop();

    // ---- model thread, from a handler or any time after ----

    // Writes the bytes to the client after everything queued for it before
    // (a late answer, or a push). False, doing nothing, when the client is
    // gone. A client left with more unread than the limit is closed.
    bool send(stream_client client, std::string_view bytes);
    // Serves a held client's next requests again.
    void resume(stream_client client);
    // Closes the client once everything owed to it is written; it is
    // served no further request.
    void close_after_output(stream_client client);
    bool connected(stream_client client) const { return clients_.contains(client); }
    // In a handler: when the request in hand was queued, that is, when the
    // read that brought its last byte took it from the kernel, on the
    // program clock. Bytes still in the kernel's buffers are not queued yet:
    // a client's next read is made only once the requests framed from its
    // last one are served.
    milliseconds request_received() const { return received_; }

    bool active() const { return active_; }
    std::vector<int> ports() const;
    std::size_t clients() const { return clients_.size(); }
    const stream_limits& limits() const { return limits_; }

private:
    struct client;

    void accept_clients(int listening);
    // Out of descriptors: the listening sockets are not watched for a
    // while, rather than found ready again and again.
    void pause_accepting();
    void resume_accepting();
    void refuse_client();
    void report_refusals();
    void serve(stream_client key, io_ready ready);
    // Processes the requests held and, when none is left, reads once more;
    // at most requests_per_turn of them. False when the client was closed.
    bool take_requests(client& c, stream_client key);
    // After a turn or a send: writes what the kernel takes, closes the
    // client when it is done or over its output limit, and watches its
    // socket for what comes next.
    void settle(stream_client key);
    // Sends what the kernel takes of the pending output; false when the
    // client is gone.
    bool flush(client& c);
    void close_client(stream_client key);

    event_loop& loop_;
    const stream_limits limits_;
    hooks hooks_;
    std::unique_ptr<tcp_listener> listener_;
    std::vector<event_loop::watch_id> listening_;
    bool active_ = false;
    std::unordered_map<stream_client, std::unique_ptr<client>> clients_;
    stream_client last_key_ = 0;
    stream_client serving_ = 0; // the client whose requests are being taken, if any
    milliseconds received_{0};  // when the request in hand was read
    timer accept_pause_;
    bool out_of_descriptors_ = false; // since the last time the backlog was emptied
    timer refusal_report_;
    std::size_t refused_unreported_ = 0;
};
