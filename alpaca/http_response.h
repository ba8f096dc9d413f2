// An HTTP/1.1 response as the Alpaca front end writes it: status line,
// Content-Type, Content-Length, "Connection: close" when the connection
// ends after it, and the body.
#pragma once

#include <string>
#include <string_view>

// extra_headers: whole header lines, each ended by CR LF.
std::string http_response_text(int status, std::string_view content_type, std::string_view body, bool close,
                               std::string_view extra_headers = {});
// A plain-text error response (a 4xx with its reason).
std::string http_error_text(int status, std::string_view reason, bool close);
