/*
 * Keeps each ClientID's last call time; gone_silent erases the silent ones, so their next call
 * counts as new again.
 */
#include "alpaca/client_roll.h"

bool client_roll::called(std::uint32_t client_id, milliseconds now) {
    const bool is_new = !last_call_.contains(client_id);
    last_call_[client_id] = now;
    return is_new;
}

std::vector<std::uint32_t> client_roll::gone_silent(milliseconds now) {
    std::vector<std::uint32_t> gone;
    for (auto it = last_call_.begin(); it != last_call_.end();) {
        // A client silent for exactly the silence span already counts as gone.
        if (now - it->second >= silence) {
            gone.push_back(it->first);
            it = last_call_.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}
