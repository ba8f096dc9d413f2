/*
 * Answers GETs of the page's files by trying the If-None-Match header against the file's ETag
 * first. A match gets a bare 304, anything else the file in a 200, and both carry the ETag and the
 * page headers. A request that is not such a GET gets nothing back.
 */
#include "alpaca/page_response.h"

#include "alpaca/http_response.h"
#include "alpaca/page/page_files.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The page loads its own files only; nothing from another host, no inline
// script.
constexpr std::string_view page_headers = "Cache-Control: no-cache\r\n"
                                           "X-Content-Type-Options: nosniff\r\n"
                                           "Content-Security-Policy: default-src 'self'; img-src 'self' data:\r\n";

} // namespace

// Entries are split at commas, trimmed and stripped of W/, so the comparison is weak: the header
// "a", W/"b" matches the ETag "b". An empty header matches nothing.
bool etag_matches(std::string_view if_none_match, std::string_view etag) {
    while (!if_none_match.empty()) {
        const std::size_t comma = if_none_match.find(',');
        std::string_view one = trimmed(if_none_match.substr(0, comma));
        if (one == "*") return true;
        if (one.starts_with("W/")) one.remove_prefix(2);
        if (one == etag) return true;
        if (comma == std::string_view::npos) break;
        if_none_match.remove_prefix(comma + 1);
    }
    return false;
}

std::optional<std::string> page_response(const http_request& request, bool close) {
    if (request.method != "GET") return std::nullopt;
    const std::string_view target = request.target;
    // The query is cut off first: /page.css?v=2 looks up /page.css.
    const page_file* file = find_page_file(target.substr(0, target.find('?')));
    if (file == nullptr) return std::nullopt;
    const std::string etag_header = "ETag: " + std::string(file->etag) + "\r\n";
    if (etag_matches(request.if_none_match, file->etag)) {
        // The 304 is written by hand, with no Content-Type or Content-Length.
        std::string text = "HTTP/1.1 304 Not Modified\r\n" + etag_header + std::string(page_headers);
        if (close) text += "Connection: close\r\n";
        return text + "\r\n";
    }
    return http_response_text(200, file->content_type, file->body, close, etag_header + std::string(page_headers));
}
