/*
 * Feeds each read into one http_reader and hands its requests out one by one; next reports reject
 * only when no finished request is left, so replies to earlier requests go out first.
 */
#include "alpaca/http_framer.h"

#include "alpaca/http_response.h"

std::span<char> http_request_framer::space() { return buffer_; }

void http_request_framer::commit(std::size_t count) { reader_.feed(std::string_view(buffer_.data(), count)); }

frame_status http_request_framer::next(std::string& request) {
    if (reader_.has_request()) {
        request = reader_.take_request().raw;
        return frame_status::request;
    }
    return reader_.failure() == 0 ? frame_status::need_more : frame_status::reject;
}

std::string http_request_framer::rejection() const {
    return http_error_text(reader_.failure(), reader_.failure_reason(), true);
}
