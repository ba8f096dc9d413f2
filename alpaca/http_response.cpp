/*
 * Writes a response as one string: the status line with http_parser's reason phrase, the length
 * taken from the body, any extra header lines, and Connection: close when asked.
 */
#include "alpaca/http_response.h"

#include <http_parser.h>

std::string http_response_text(int status, std::string_view content_type, std::string_view body, bool close,
                               std::string_view extra_headers) {
    const char* reason = http_status_str(static_cast<http_status>(status));
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + (reason ? reason : "Error") +
                       "\r\nContent-Type: " + std::string(content_type) +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    text += extra_headers;
    if (close) text += "Connection: close\r\n";
    text += "\r\n";
    text += body;
    return text;
}

std::string http_error_text(int status, std::string_view reason, bool close) {
    // The body ends in a newline, counted in Content-Length: the reason "Incomplete request" gives
    // 19.
    return http_response_text(status, "text/plain; charset=utf-8", std::string(reason) + "\n", close);
}
