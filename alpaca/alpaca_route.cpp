/*
 * Turns a request target into an alpaca_route. http_parser's URL reader isolates the path and the
 * query, the path is cut into lower-cased segments, and the segment list is matched against the
 * three management calls and the five-segment device form. A target without a path is bad. An /api
 * path of the wrong shape is bad with a reason. Any other path keeps the kind unknown, with "No
 * such path".
 */
#include "alpaca/alpaca_route.h"

#include <http_parser.h>

#include <vector>

#include "text/integer_text.h"

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Splits at each '/', dropping one leading slash per segment, so
// "/API/v1/Telescope/0/RightAscension" gives api, v1, telescope, 0, rightascension; a trailing
// slash adds nothing, but a doubled slash yields an empty segment.
std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        if (path.front() == '/') path.remove_prefix(1);
        const std::size_t end = path.find('/');
        parts.push_back(lower(path.substr(0, end)));
        if (end == std::string_view::npos) break;
        path.remove_prefix(end);
    }
    return parts;
}

} // namespace

alpaca_route route_alpaca(std::string_view target) {
    alpaca_route route;
    http_parser_url url;
    http_parser_url_init(&url);
    if (http_parser_parse_url(target.data(), target.size(), 0, &url) != 0 || !(url.field_set & (1 << UF_PATH))) {
        route.where = alpaca_route::kind::bad;
        route.reason = "Malformed request target";
        return route;
    }
    // Slices the original target by the offsets the parser recorded, so each piece is a view into
    // target until it is copied.
    const auto field = [&](http_parser_url_fields which) {
        return target.substr(url.field_data[which].off, url.field_data[which].len);
    };
    if (url.field_set & (1 << UF_QUERY)) route.query = std::string(field(UF_QUERY));
    const std::vector<std::string> parts = segments(field(UF_PATH));

    using kind = alpaca_route::kind;
    if (parts.size() == 2 && parts[0] == "management" && parts[1] == "apiversions") route.where = kind::api_versions;
    else if (parts.size() == 3 && parts[0] == "management" && parts[1] == "v1" && parts[2] == "description")
        route.where = kind::description;
    else if (parts.size() == 3 && parts[0] == "management" && parts[1] == "v1" && parts[2] == "configureddevices")
        route.where = kind::configured_devices;
    else if (!parts.empty() && parts[0] == "api") {
        // Every failure below leaves the kind bad; only a five-part v1 path whose device number
        // reads as an unsigned integer becomes a device.
        route.where = kind::bad;
        if (parts.size() != 5) route.reason = "A device call is /api/v1/{device type}/{number}/{member}";
        else if (parts[1] != "v1") route.reason = "Unsupported API version " + parts[1];
        else {
            const std::optional<std::int32_t> number = read_integer(parts[3], {.sign = false});
            if (!number) route.reason = "Device number " + parts[3] + " is not a number";
            else {
                route.where = kind::device;
                route.device_type = parts[2];
                route.device_number = *number;
                route.member = parts[4];
            }
        }
    } else {
        route.reason = "No such path";
    }
    return route;
}
