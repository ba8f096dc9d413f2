// The Alpaca clients the status log has announced, by ClientID: a client is
// announced at its first call and said gone once it has been silent for a
// minute (HTTP clients need not keep a connection, so silence is the only
// sign that one has left).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/clock.h"

class client_roll {
public:
    static constexpr milliseconds silence{60000};

    // True when the client is new, or back after it was said gone.
    bool called(std::uint32_t client_id, milliseconds now);
    // The clients silent for a minute or more, forgotten from now on.
    std::vector<std::uint32_t> gone_silent(milliseconds now);

private:
    std::map<std::uint32_t, milliseconds> last_call_;
};
