#include "alpaca/http_framer.h"

std::span<char> http_request_framer::space() { return buffer_; }

void http_request_framer::commit(std::size_t count) { reader_.feed(std::string_view(buffer_.data(), count)); }

read_status http_request_framer::next(std::string& request, bool& waiting) {
    waiting = false;
    if (reader_.has_request()) {
        request = reader_.take_request().raw;
        return read_status::line;
    }
    if (reader_.failure() == 0) {
        waiting = true;
        return read_status::line;
    }
    if (failure_handed_out_) return read_status::too_long;
    failure_handed_out_ = true;
    request = reader_.failed_bytes();
    return read_status::line;
}
