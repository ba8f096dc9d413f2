/*
 * Buffers a Stellarium client's bytes and hands out one whole message at a time, checking the
 * length in its first two bytes before waiting for the rest.
 */
#include "command_server/stellarium_framing.h"

#include "command_server/stellarium_messages.h"

void stellarium_framer::commit(std::size_t count) {
    if (!lost_) pending_.append(read_.data(), count);
}

frame_status stellarium_framer::next(std::string& message) {
    if (lost_) return frame_status::need_more;
    const std::optional<std::size_t> length = stellarium::message_length(pending_);
    if (!length) return frame_status::need_more;
    // The length is judged on the header alone, so a length of 200 is caught without waiting for
    // 200 bytes.
    if (*length < stellarium::shortest_message || *length > stellarium::longest_message) {
        lost_ = true;
        message = pending_.substr(0, 2);
        pending_.clear();
        return frame_status::request;
    }
    if (pending_.size() < *length) return frame_status::need_more;
    message = pending_.substr(0, *length);
    pending_.erase(0, *length);
    return frame_status::request;
}
