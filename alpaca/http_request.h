// One HTTP/1.1 request as the Alpaca front end reads it, and the limits a
// client's request must keep: the parts our routing looks at, nothing more.
#pragma once

#include <cstddef>
#include <string>

struct http_request {
    std::string method;       // "GET", "PUT", ...
    std::string target;       // the request target as sent: "/api/v1/telescope/0/slewing?ClientID=1"
    std::string content_type; // the Content-Type header's value, as sent
    std::string if_none_match; // the If-None-Match header's value, as sent (the page's ETags)
    std::string body;
    // Whether the connection stays open after the reply (HTTP/1.1 without
    // "Connection: close", or HTTP/1.0 with "Connection: keep-alive").
    bool keep_alive = true;
};

// The head (request line and headers) and the body a request may have;
// past them the client gets a 4xx and its connection is closed.
constexpr std::size_t max_http_head = 8 * 1024;
constexpr std::size_t max_http_body = 64 * 1024;
