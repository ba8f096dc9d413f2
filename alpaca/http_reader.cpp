/*
 * Drives http_parser over a growing buffer so that bytes arriving in any pieces come out as whole
 * requests, each with its raw bytes. The callbacks fill a parser_state and pause the parser at the
 * end of each head and each message. feed then checks the head's size or queues the finished
 * request, and resumes. pending_ holds the bytes from the current request's start, so each raw
 * text is a slice of it. The first failure, or a request without keep-alive, stops all further
 * reading.
 */
#include "alpaca/http_reader.h"

#include <http_parser.h>

#include <utility>

struct http_reader::parser_state {
    http_parser parser{};
    http_parser_settings settings{};
    http_request request;
    std::string header_field;
    std::string header_value;
    // Set once a header's value has begun; the next field name or the end of the head then closes
    // that header.
    bool in_value = false;
    // True while the head is still arriving; feed then limits the partial head to max_http_head.
    bool in_head = false;
    bool in_message = false;
    // Where the parser paused, so that the reader knows what ended.
    enum class pause { none, head_done, message_done } paused = pause::none;
    // Set after a request that closes the connection: nothing after it is read.
    bool ended = false;
};

// The parser's callbacks: plain functions that reach the reader through the
// parser's data pointer. A callback that returns non-zero makes the parser
// stop with an error; the reader has said why before.
struct http_reader_callbacks {
    static http_reader& reader(http_parser* parser) { return *static_cast<http_reader*>(parser->data); }
    static http_reader::parser_state& state(http_parser* parser) { return *reader(parser).state_; }

    // A name or value may come in several pieces, one per read, so pieces are appended and a
    // header ends only when a new name starts or the head ends.
    static void end_header(http_reader::parser_state& s) {
        if (!s.in_value) return;
        // Header names are matched without regard to case.
        std::string name = s.header_field;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (name == "content-type") s.request.content_type = s.header_value;
        if (name == "if-none-match") s.request.if_none_match = s.header_value;
        s.header_field.clear();
        s.header_value.clear();
        s.in_value = false;
    }

    static int message_begin(http_parser* parser) {
        http_reader::parser_state& s = state(parser);
        s.request = http_request{};
        s.header_field.clear();
        s.header_value.clear();
        s.in_value = false;
        s.in_head = true;
        s.in_message = true;
        return 0;
    }
    static int url(http_parser* parser, const char* at, std::size_t length) {
        state(parser).request.target.append(at, length);
        return 0;
    }
    static int header_field(http_parser* parser, const char* at, std::size_t length) {
        http_reader::parser_state& s = state(parser);
        end_header(s);
        s.header_field.append(at, length);
        return 0;
    }
    static int header_value(http_parser* parser, const char* at, std::size_t length) {
        http_reader::parser_state& s = state(parser);
        s.in_value = true;
        s.header_value.append(at, length);
        return 0;
    }
    static int headers_complete(http_parser* parser) {
        http_reader::parser_state& s = state(parser);
        end_header(s);
        s.in_head = false;
        s.request.method = http_method_str(static_cast<http_method>(parser->method));
        s.request.keep_alive = http_should_keep_alive(parser) != 0;
        // An Upgrade request is refused with 400; returning -1 makes the parser stop with an
        // error.
        if (parser->upgrade) {
            reader(parser).fail(400, "Protocol upgrade not offered");
            return -1;
        }
        // No Content-Length reads as all ones.
        if (parser->content_length != ULLONG_MAX && parser->content_length > max_http_body) {
            reader(parser).fail(413, "Request body larger than " + std::to_string(max_http_body) + " bytes");
            return -1;
        }
        // The pause makes http_parser_execute return at this point, so feed can check the head's
        // size before any body is read.
        s.paused = http_reader::parser_state::pause::head_done;
        http_parser_pause(parser, 1);
        return 0;
    }
    static int body(http_parser* parser, const char* at, std::size_t length) {
        http_reader::parser_state& s = state(parser);
        // This also bounds chunked bodies, which carry no Content-Length: 61440 bytes held plus a
        // 5120-byte chunk is 66560, past 65536, so 413.
        if (s.request.body.size() + length > max_http_body) {
            reader(parser).fail(413, "Request body larger than " + std::to_string(max_http_body) + " bytes");
            return -1;
        }
        s.request.body.append(at, length);
        return 0;
    }
    static int message_complete(http_parser* parser) {
        http_reader::parser_state& s = state(parser);
        s.in_message = false;
        s.paused = http_reader::parser_state::pause::message_done;
        http_parser_pause(parser, 1);
        return 0;
    }
};

http_reader::http_reader() : state_(std::make_unique<parser_state>()) {
    http_parser_init(&state_->parser, HTTP_REQUEST);
    state_->parser.data = this;
    http_parser_settings& settings = state_->settings;
    http_parser_settings_init(&settings);
    settings.on_message_begin = http_reader_callbacks::message_begin;
    settings.on_url = http_reader_callbacks::url;
    settings.on_header_field = http_reader_callbacks::header_field;
    settings.on_header_value = http_reader_callbacks::header_value;
    settings.on_headers_complete = http_reader_callbacks::headers_complete;
    settings.on_body = http_reader_callbacks::body;
    settings.on_message_complete = http_reader_callbacks::message_complete;
}

http_reader::~http_reader() = default;

// Only the first failure is kept; a later one, such as feed's 400 after a callback's -1, is
// dropped.
void http_reader::fail(int status, std::string reason) {
    if (failure_ != 0) return;
    failure_ = status;
    failure_reason_ = std::move(reason);
}

// end is consumed_ after a message_complete pause, so raw is exactly the message's bytes from
// message_start_. A request without keep-alive sets ended, and nothing after it is parsed.
void http_reader::message_done(std::size_t end) {
    parsed done{std::move(state_->request), pending_.substr(message_start_, end - message_start_)};
    state_->request = http_request{};
    if (!done.request.keep_alive) state_->ended = true;
    ready_.push_back(std::move(done));
    message_start_ = end;
}

void http_reader::feed(std::string_view bytes) {
    parser_state& s = *state_;
    if (failure_ != 0 || s.ended) return;
    // The bytes of requests handed out already are dropped first.
    if (message_start_ > 0) {
        // Offsets are relative to pending_, so both shift by the erased count: message_start_ 120
        // and consumed_ 150 become 0 and 30.
        pending_.erase(0, message_start_);
        consumed_ -= message_start_;
        message_start_ = 0;
    }
    pending_.append(bytes);
    // One pass runs until a pause, an error or the end of the held bytes; after a pause it
    // resumes, so several pipelined requests in one read are all queued.
    while (failure_ == 0 && !s.ended && consumed_ < pending_.size()) {
        s.paused = parser_state::pause::none;
        consumed_ += http_parser_execute(&s.parser, &s.settings, pending_.data() + consumed_,
                                         pending_.size() - consumed_);
        const http_errno error = HTTP_PARSER_ERRNO(&s.parser);
        if (error == HPE_PAUSED) {
            http_parser_pause(&s.parser, 0);
            // Paused before the LF that ends the head, which it has not counted.
            if (s.paused == parser_state::pause::head_done && consumed_ + 1 - message_start_ > max_http_head) {
                fail(431, "Request head larger than " + std::to_string(max_http_head) + " bytes");
            } else if (s.paused == parser_state::pause::message_done) {
                message_done(consumed_);
            }
            continue;
        }
        // Any other error, including the one a callback's -1 causes, fails with 400 unless a
        // failure was already set.
        if (error != HPE_OK) {
            fail(400, std::string("Malformed request: ") + http_errno_description(error));
        }
        break;
    }
    // A head still unfinished at the end of a read is checked too, so one that never ends is cut
    // off.
    if (failure_ == 0 && s.in_head && consumed_ - message_start_ > max_http_head)
        fail(431, "Request head larger than " + std::to_string(max_http_head) + " bytes");
    // Blank lines between requests, which the parser skips, are not kept.
    if (failure_ == 0 && !s.in_message) message_start_ = consumed_;
}

http_reader::parsed http_reader::take_request() {
    parsed next = std::move(ready_.front());
    ready_.pop_front();
    return next;
}

// A fresh reader parses the handed-out bytes again; only the first complete request is returned.
http_read_result read_http_request(std::string_view bytes) {
    http_reader reader;
    reader.feed(bytes);
    if (reader.has_request()) return {reader.take_request().request, 0, {}};
    if (reader.failure() != 0) return {{}, reader.failure(), reader.failure_reason()};
    return {{}, 400, "Incomplete request"};
}
