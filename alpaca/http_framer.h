// Cuts an HTTP client's bytes into requests for the stream server: each
// request is handed out as the bytes it came in, to be read again whole by
// read_http_request. A request the reader rejects is handed out too, as
// the bytes that failed, so that its reply (a 4xx) goes out in order after
// the replies to the requests before it; nothing is read after it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "alpaca/http_reader.h"
#include "platform/tcp_connection.h"

class http_request_framer final : public request_framer {
public:
    static constexpr std::size_t read_size = 16 * 1024;

    std::span<char> space() override;
    void commit(std::size_t count) override;
    // too_long once the failed request has been handed out: the stream
    // cannot be cut any further.
    read_status next(std::string& request, bool& waiting) override;

private:
    std::array<char, read_size> buffer_{};
    http_reader reader_;
    bool failure_handed_out_ = false;
};
