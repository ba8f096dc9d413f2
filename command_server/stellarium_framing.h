// Cutting a Stellarium client's bytes into messages by the length each one
// starts with. A message may come across several reads and several in one.
#pragma once

#include <array>
#include <string>

#include "platform/tcp_connection.h"

class stellarium_framer final : public request_framer {
public:
    std::span<char> space() override { return read_; }
    void commit(std::size_t count) override;
    // Each whole message as it came, header included. A length that no
    // message may have (below 4 or above 64 bytes) leaves nothing to find
    // the next message by: its two bytes are handed out alone, for the
    // handler to close the connection, and nothing after them.
    frame_status next(std::string& message) override;

private:
    std::array<char, 1024> read_{};
    std::string pending_;
    bool lost_ = false;
};
