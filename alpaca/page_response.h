// The phone page over HTTP, beside the Alpaca API: a GET of "/" or of one
// of the page's files answers its bytes with their ETag. The browser is
// told to ask again each time (Cache-Control: no-cache) and gets
// 304 Not Modified, no body, while its copy is still the page's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "alpaca/http_request.h"

// The reply to a request for a file of the page; none when the request is
// not a GET of one (the Alpaca API's routes then answer it).
std::optional<std::string> page_response(const http_request& request, bool close);

// Whether an If-None-Match header's value names this ETag ("*", a list,
// weak or strong).
bool etag_matches(std::string_view if_none_match, std::string_view etag);
