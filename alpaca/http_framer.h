// Cuts an HTTP client's bytes into requests for the stream server: each
// request is handed out as the bytes it came in, to be read again whole by
// read_http_request. A request the reader rejects (malformed, or past the
// limits of http_request.h) ends the stream: the framer rejects, and its
// 4xx goes out after the replies to the requests before it.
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
    frame_status next(std::string& request) override;
    // The 4xx in plain text, with "Connection: close".
    std::string rejection() const override;

private:
    std::array<char, read_size> buffer_{};
    http_reader reader_;
};
