// Reads HTTP/1.1 requests from one connection's byte stream with the
// Node.js parser (http_parser): bytes come in as they arrive, complete
// requests go out in order, pipelined or not. A request past the limits of
// http_request.h, or one the parser rejects, ends the stream: the reader
// then says which 4xx the client gets, and reads nothing more.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "alpaca/http_request.h"

class http_reader {
public:
    http_reader();
    ~http_reader();
    http_reader(const http_reader&) = delete;
    http_reader& operator=(const http_reader&) = delete;

    // Takes the bytes of one read. Once failed, bytes are ignored.
    void feed(std::string_view bytes);

    // A complete request, with the bytes it came in (the message as sent),
    // in arrival order.
    struct parsed {
        http_request request;
        std::string raw;
    };
    bool has_request() const { return !ready_.empty(); }
    parsed take_request();

    // Set once the stream cannot be read on: 400 (malformed), 413 (body too
    // large) or 431 (head too large); 0 while all is well. The requests
    // completed before the failure are still handed out first.
    int failure() const { return failure_; }
    const std::string& failure_reason() const { return failure_reason_; }

    // Whether bytes of an unfinished request are held.
    bool part_held() const { return consumed_ > message_start_ || pending_.size() > consumed_; }

private:
    struct parser_state;

    void fail(int status, std::string reason);
    void message_done(std::size_t end);

    std::unique_ptr<parser_state> state_;
    // The bytes of the request being read (and of any that follow it),
    // from message_start_ on; consumed_ is how far the parser has read.
    std::string pending_;
    std::size_t message_start_ = 0;
    std::size_t consumed_ = 0;
    std::deque<parsed> ready_;
    int failure_ = 0;
    std::string failure_reason_;

    friend struct http_reader_callbacks;
};

// One whole request read on its own (the bytes a framer handed out): the
// request, or the status and reason of its failure (an unfinished request
// fails with 400).
struct http_read_result {
    http_request request;
    int failure = 0;
    std::string reason;
};
http_read_result read_http_request(std::string_view bytes);
