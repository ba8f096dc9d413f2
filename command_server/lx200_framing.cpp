#include "command_server/lx200_framing.h"

std::vector<std::string> lx200_framer::feed(std::string_view bytes) {
    std::vector<std::string> commands;
    for (const char c : bytes) {
        switch (state_) {
        case state::between:
            // Between commands only ":" and ACK mean anything; a stray "#",
            // a line end or junk is passed over.
            if (c == ':') {
                frame_.clear();
                state_ = state::in_frame;
            } else if (c == ack) {
                commands.emplace_back(1, ack);
            }
            break;
        case state::in_frame:
            if (c == '#') {
                commands.push_back(std::move(frame_));
                frame_.clear();
                state_ = state::between;
            } else if (frame_.size() == max_frame) {
                // Too long to be a command: it goes, up to its "#" or to
                // the ":" of the next command, whichever comes first, so a
                // client that lost a "#" has its next command answered.
                frame_.clear();
                state_ = c == ':' ? state::in_frame : state::dropping;
            } else {
                frame_ += c;
            }
            break;
        case state::dropping:
            if (c == '#') state_ = state::between;
            else if (c == ':') state_ = state::in_frame;
            break;
        }
    }
    return commands;
}

void lx200_request_framer::commit(std::size_t count) {
    for (std::string& command : framer_.feed(std::string_view(buffer_.data(), count)))
        ready_.push_back(std::move(command));
}

frame_status lx200_request_framer::next(std::string& command) {
    if (ready_.empty()) return frame_status::need_more;
    command = std::move(ready_.front());
    ready_.pop_front();
    return frame_status::request;
}
